/*
 * Runs one solution attempt of the section equations. StartAttempt sets the solver settings,
 * builds the target polynomial and seeds the unknowns. It computes the residuals last, because
 * NewtonStep expects residual to match normalizedValue. Iterate repeats NewtonStep until one of
 * the flags or the tolerance gives a verdict. SolveActiveSections rejects orders outside the
 * equation range and stores whether the attempt failed in redesignPending.
 */
#include "designer/active/active_solution.h"

#include "designer/active/newton_solver.h"
#include "designer/active/section_equations.h"
#include "designer/active/section_preparation.h"

namespace varnel {

namespace {

void StartAttempt(DesignState& state) {
    SolverState& solver = state.solver;
    const int n = state.order;
    solver.maxRelativeChange = 0.5;
    solver.tolerance = 1e-8;
    solver.relativeStep = 0.02;
    fillMatrix(solver.newtonMatrix, 2 * n, 0);
    solver.normalizedValue[0] = 1;

    PreparePoleFactors(state, state.passAttenuationEntry);
    BuildTargetPolynomial(state, solver.poleRealPart, n);

    for (int i = 1; i <= n; ++i) {
        // The starts 0.5, 1.5, 2.5 and so on are distinct and never zero, since an unknown of
        // exactly 0 breaks the step down.
        solver.normalizedValue[i] = i - 0.5;
    }
    ComputeResiduals(state, state.active.amplification);

    state.active.proceedAnswer = '0';
    solver.iterationCount = 0;
    solver.jacobianSingular = false;
    solver.numericBreakdown = false;
}

SolveOutcome Iterate(DesignState& state) {
    SolverState& solver = state.solver;
    for (;;) {
        const Real largestChange = NewtonStep(state);
        // With kStepLimit at 200, the attempt fails once iterationCount reaches 201.
        if (solver.numericBreakdown || solver.iterationCount > kStepLimit) {
            return SolveOutcome::NotConverged;
        }
        // A singular step returns 0, so this test must come before the tolerance test or a
        // singular Jacobian would read as converged.
        if (solver.jacobianSingular) {
            return SolveOutcome::SingularJacobian;
        }
        if (largestChange <= solver.tolerance) {
            return SolveOutcome::Solved;
        }
    }
}

}  // namespace

Real EqualValueInBaseUnits(Real enteredValue, char equalValueKind,
                           const std::string& capacitanceUnit) {
    // For example, kind 'C' typed as 10 with "uF" gives 1e-5 F.
    Real value = enteredValue * (equalValueKind == 'R' ? 1e6 : 1e-6);
    if (capacitanceUnit == "nF") {
        value /= 1000;
    }
    return value;
}

SolveOutcome SolveActiveSections(DesignState& state) {
    if (state.order < kLowestActiveOrder || state.order > kHighestActiveOrder) {
        state.redesignPending = true;
        return SolveOutcome::NotConverged;
    }
    StartAttempt(state);
    const SolveOutcome outcome = Iterate(state);
    state.redesignPending = outcome != SolveOutcome::Solved;
    return outcome;
}

}  // namespace varnel
