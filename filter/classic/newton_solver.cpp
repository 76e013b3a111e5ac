/*
 * Solves the section equations by damped Newton iteration. solveNewton takes the state from
 * startNewton and calls newtonStep until a stop condition. Each step builds a forward-difference
 * Jacobian augmented with the residual, solves it with solveLinearSystem and subtracts a damped
 * correction. Every step reads state.residual as the residual at state.x, so the two are always
 * updated together.
 */
#include "varnel/filter/classic/newton_solver.h"

#include <cmath>
#include <limits>
#include <utility>

namespace varnel::filter {

namespace {

// Only indices 1..n are checked; index 0 and the entries above n are ignored.
bool allFinite(const Unknowns& values, int n) {
    for (int i = 1; i <= n; ++i)
        if (!std::isfinite(values[i])) return false;
    return true;
}

// Columns 1..n of row i become dF_i/dx_j by forward differences; column n+1
// keeps the residual as the right-hand side. False when an entry is not finite.
bool buildJacobian(const SectionEquations& equations, const NewtonState& state, AugmentedMatrix& m) {
    const int n = equations.order;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n + 1; ++j) m[i][j] = state.residual[i];
    Unknowns x = state.x;
    for (int j = 1; j <= n; ++j) {
        const double saved = x[j];
        // Example: x_j = 3 gives h = 0.06, while x_j = 1e-9 is raised to h = 1e-6, so an unknown
        // near zero still gets a usable step.
        double h = std::fabs(saved) * kRelativeStep;
        if (h < kMinimumStep) h = kMinimumStep;
        x[j] = saved + h;
        const Unknowns perturbed = equations.residuals(x);
        // The unknown is restored before the next column, so each column perturbs one unknown
        // only.
        x[j] = saved;
        for (int i = 1; i <= n; ++i) {
            m[i][j] = (perturbed[i] - m[i][j]) / h;
            if (!std::isfinite(m[i][j])) return false;
        }
    }
    return true;
}

double breakdown(NewtonState& state) {
    state.breakdown = true;
    return std::numeric_limits<double>::infinity();
}

}  // namespace

bool solveLinearSystem(AugmentedMatrix& m, int n) {
    for (int k = 1; k <= n; ++k) {
        double largest = 0;
        int pivotRow = k;
        for (int i = k; i <= n; ++i) {
            if (std::fabs(m[i][k]) > largest) {
                largest = std::fabs(m[i][k]);
                pivotRow = i;
            }
        }
        // No entry in the remaining column is above 1e-11, so there is no usable pivot.
        if (largest <= kPivotThreshold) return false;
        const double pivot = m[pivotRow][k];
        if (pivotRow != k)
            for (int j = 1; j <= n + 1; ++j) std::swap(m[k][j], m[pivotRow][j]);
        for (int j = 1; j <= n + 1; ++j) m[k][j] /= pivot;
        for (int i = k + 1; i <= n; ++i) {
            const double factor = m[i][k];
            for (int j = k; j <= n + 1; ++j) m[i][j] -= factor * m[k][j];
        }
    }
    // Forward elimination scaled every pivot row to a unit diagonal, so back substitution needs no
    // division and column n+1 ends holding dx.
    for (int i = n - 1; i >= 1; --i)
        for (int j = i + 1; j <= n; ++j) m[i][n + 1] -= m[j][n + 1] * m[i][j];
    return true;
}

NewtonState startNewton(const SectionEquations& equations, const Unknowns& x) {
    NewtonState state;
    state.x = x;
    state.residual = equations.residuals(x);
    return state;
}

double newtonStep(const SectionEquations& equations, NewtonState& state) {
    const int n = equations.order;
    // This is checked before any indexing, because Unknowns and AugmentedMatrix only have room up
    // to kHighestActiveOrder.
    if (n < kLowestActiveOrder || n > kHighestActiveOrder) return breakdown(state);
    AugmentedMatrix m{};
    if (!buildJacobian(equations, state, m)) return breakdown(state);
    state.singular = !solveLinearSystem(m, n);
    if (state.singular) return 0;

    Unknowns& x = state.x;
    double largestChange = 0;
    for (int j = 1; j <= n; ++j) {
        // A zero unknown would make the relative change divide by zero.
        if (x[j] == 0 || !std::isfinite(m[j][n + 1])) return breakdown(state);
        const double change = std::fabs(m[j][n + 1] / x[j]);
        if (change > largestChange) largestChange = change;
    }
    if (!std::isfinite(largestChange)) return breakdown(state);

    // No unknown moves by more than kMaxRelativeChange of its value, so none
    // can change its sign.
    double damping = 1;
    // Example: E = 2 gives damping 0.25, so the unknown with the largest relative correction moves
    // by half its value and every other unknown moves by less.
    if (kMaxRelativeChange < largestChange) damping = kMaxRelativeChange / largestChange;
    // Subtracting dx, where J dx = F, is the Newton step x - J^-1 F.
    for (int j = 1; j <= n; ++j) x[j] -= damping * m[j][n + 1];
    ++state.steps;
    state.residual = equations.residuals(x);
    for (int j = 1; j <= n; ++j)
        if (x[j] == 0) return breakdown(state);
    if (!allFinite(x, n) || !allFinite(state.residual, n)) return breakdown(state);
    // The undamped E is returned, so convergence is judged on the full correction rather than on
    // the shortened step just taken.
    return largestChange;
}

NewtonState solveNewton(const SectionEquations& equations, const Unknowns& x) {
    NewtonState state = startNewton(equations, x);
    for (;;) {
        const double largestChange = newtonStep(equations, state);
        // A converged step has already been applied. A stop after 201 steps leaves steps above
        // kStepLimit, which is how callers recognise the step limit. A singular step returns 0,
        // and its flag is what marks it.
        if (state.breakdown || state.steps > kStepLimit || state.singular || largestChange <= kTolerance)
            return state;
    }
}

}  // namespace varnel::filter
