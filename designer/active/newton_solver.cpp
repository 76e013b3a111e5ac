/*
 * Performs one damped Newton step on the section equations. BuildJacobian perturbs one unknown at
 * a time through ComputeResiduals and fills an n by n+1 augmented matrix whose last column holds
 * the residual. SolveLinearSystem eliminates that matrix in place, leaving the correction in
 * column n+1. NewtonStep shrinks the correction so no unknown moves by more than maxRelativeChange
 * of its value. All three share residual, normalizedValue, newtonMatrix and the jacobianSingular
 * and numericBreakdown flags, which the caller reads after each step.
 */
#include "designer/active/newton_solver.h"

#include <cmath>
#include <limits>
#include <utility>

#include "designer/active/section_equations.h"
#include "designer/active/section_preparation.h"

namespace varnel {

namespace {

bool ResidualsFinite(const SolverState& solver, int n) {
    for (int i = 1; i <= n; ++i) {
        if (!std::isfinite(solver.residual[i])) {
            return false;
        }
    }
    return true;
}

// Columns 1..n of row i become dF_i/dx_j by forward differences; column n+1
// keeps the residual as the right-hand side. Returns false when an entry is
// not finite.
bool BuildJacobian(DesignState& state, int n) {
    SolverState& solver = state.solver;
    RealMatrix& m = solver.newtonMatrix;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n + 1; ++j) {
            // Every column first holds the residual at the unperturbed point. Columns 1..n later
            // become difference quotients, while column n+1 keeps it as the right-hand side.
            m[i][j] = solver.residual[i];
        }
    }
    for (int j = 1; j <= n; ++j) {
        const Real saved = solver.normalizedValue[j];
        // For example, x = 2.5 with relativeStep 0.02 gives h = 0.05, while x = 0 falls back to h
        // = 1e-6.
        Real h = std::fabs(saved) * solver.relativeStep;
        if (h < kMinimumStep) {
            h = kMinimumStep;
        }
        solver.normalizedValue[j] = saved + h;
        ComputeResiduals(state, state.active.amplification);
        // Restoring the unknown before the next column keeps each column a derivative in one
        // variable only.
        solver.normalizedValue[j] = saved;
        for (int i = 1; i <= n; ++i) {
            m[i][j] = (solver.residual[i] - m[i][j]) / h;
            if (!std::isfinite(m[i][j])) {
                return false;
            }
        }
    }
    return true;
}

Real Breakdown(DesignState& state) {
    state.solver.numericBreakdown = true;
    return std::numeric_limits<Real>::infinity();
}

}  // namespace

void SolveLinearSystem(DesignState& state, int n) {
    SolverState& solver = state.solver;
    RealMatrix& m = solver.newtonMatrix;
    solver.jacobianSingular = false;
    for (int k = 1; k <= n; ++k) {
        Real largest = 0;
        int pivotRow = k;
        for (int i = k; i <= n; ++i) {
            if (std::fabs(m[i][k]) > largest) {
                largest = std::fabs(m[i][k]);
                pivotRow = i;
            }
        }
        if (largest <= kPivotThreshold) {
            solver.jacobianSingular = true;
            return;
        }
        // The pivot value is read before the swap, which moves it into row k.
        const Real pivot = m[pivotRow][k];
        if (pivotRow != k) {
            for (int j = 1; j <= n + 1; ++j) {
                std::swap(m[k][j], m[pivotRow][j]);
            }
        }
        // Dividing row k gives a unit diagonal, which the back-substitution relies on.
        for (int j = 1; j <= n + 1; ++j) {
            m[k][j] /= pivot;
        }
        for (int i = k + 1; i <= n; ++i) {
            const Real factor = m[i][k];
            // The loop starts at column k because the columns before k are already zero in these
            // rows.
            for (int j = k; j <= n + 1; ++j) {
                m[i][j] -= factor * m[k][j];
            }
        }
    }
    // Row n is already solved. For n = 2, x1 = m[1][3] - m[2][3] * m[1][2].
    for (int i = n - 1; i >= 1; --i) {
        for (int j = i + 1; j <= n; ++j) {
            m[i][n + 1] -= m[j][n + 1] * m[i][j];
        }
    }
}

Real NewtonStep(DesignState& state) {
    SolverState& solver = state.solver;
    RealArray& x = solver.normalizedValue;
    const int n = state.order;
    if (n < kLowestActiveOrder || n > kHighestActiveOrder) {
        return Breakdown(state);
    }
    const RealArray residualBefore = solver.residual;

    // The perturbed evaluations overwrite residual; a singular Jacobian must
    // leave the step without a trace.
    if (!BuildJacobian(state, n)) {
        solver.residual = residualBefore;
        return Breakdown(state);
    }
    // The residual is restored even on success, since the last perturbed evaluation left the
    // residuals of a shifted point.
    solver.residual = residualBefore;
    SolveLinearSystem(state, n);
    if (solver.jacobianSingular) {
        return 0;
    }

    const RealMatrix& m = solver.newtonMatrix;
    Real largestChange = 0;
    for (int j = 1; j <= n; ++j) {
        if (x[j] == 0 || !std::isfinite(m[j][n + 1])) {
            return Breakdown(state);
        }
        // For example, a correction of 1.5 on x = 2 gives a relative change of 0.75.
        const Real change = std::fabs(m[j][n + 1] / x[j]);
        if (change > largestChange) {
            largestChange = change;
        }
    }
    if (!std::isfinite(largestChange)) {
        return Breakdown(state);
    }

    // No unknown moves by more than maxRelativeChange of its value, so none
    // can change its sign.
    Real damping = 1;
    if (solver.maxRelativeChange < largestChange) {
        // For example, a largest change of 2.0 with a limit of 0.5 gives damping 0.25. Every
        // correction shrinks by the same factor, so the step direction is kept.
        damping = solver.maxRelativeChange / largestChange;
    }
    for (int j = 1; j <= n; ++j) {
        // Column n+1 solves J d = F, so the correction is subtracted.
        x[j] -= damping * m[j][n + 1];
    }
    ++solver.iterationCount;
    // Recomputing the residuals keeps the precondition of the next step.
    ComputeResiduals(state, state.active.amplification);
    for (int j = 1; j <= n; ++j) {
        if (x[j] == 0 || !std::isfinite(x[j])) {
            return Breakdown(state);
        }
    }
    if (!ResidualsFinite(solver, n)) {
        return Breakdown(state);
    }
    // The undamped change is returned, so convergence is judged on the full correction.
    return largestChange;
}

}  // namespace varnel
