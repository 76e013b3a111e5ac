#pragma once
// Damped Newton iteration for the section equations: forward-difference
// Jacobian, Gaussian elimination with partial pivoting.

#include "varnel/filter/classic/section_equations.h"

namespace varnel::filter {

constexpr double kMaxRelativeChange = 0.5;  // largest relative change of an unknown in one step
constexpr double kTolerance = 1e-8;         // converged when the largest relative correction is at most this
constexpr double kRelativeStep = 0.02;      // finite-difference step relative to the unknown
constexpr double kMinimumStep = 1e-6;       // smallest finite-difference step
constexpr double kPivotThreshold = 1e-11;   // a pivot of at most this magnitude counts as zero
constexpr int kStepLimit = 200;             // the attempt fails when the step count exceeds it

// Rows 1..n, columns 1..n+1 of an augmented system (row and column 0 unused).
using AugmentedMatrix = std::array<std::array<double, kHighestActiveOrder + 2>, kHighestActiveOrder + 1>;

// Solves the system in place, the solution ending in column n+1. False when a
// pivot is too small; the matrix is then left half eliminated.
bool solveLinearSystem(AugmentedMatrix& m, int n);

// The iteration between its steps: the unknowns and their residuals.
struct NewtonState {
    Unknowns x{};
    Unknowns residual{};
    int steps = 0;
    bool singular = false;   // a Jacobian had a pivot too small
    bool breakdown = false;  // an unknown became 0, or a value was not finite
};

// Starts at x with its residuals.
NewtonState startNewton(const SectionEquations& equations, const Unknowns& x);

// One damped step. Returns E, the largest relative undamped correction
// |dx_j / x_j|. A singular Jacobian sets `singular` and returns 0 with the
// state otherwise unchanged; a breakdown sets `breakdown` and returns
// infinity.
double newtonStep(const SectionEquations& equations, NewtonState& state);

// Steps from x until the step limit is passed, the iteration breaks down or
// meets a singular Jacobian, or a correction is within the tolerance.
NewtonState solveNewton(const SectionEquations& equations, const Unknowns& x);

}  // namespace varnel::filter
