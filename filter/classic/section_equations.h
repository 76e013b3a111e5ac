#pragma once
// Equations of a chain of Sallen-Key sections: the coefficients of the product
// of the section denominators, in the normalised variable p, minus the target
// coefficients. Positions are numbered from n at the filter input down to 1 at
// the output; the unknowns x1..xn are the normalised values of the parts that
// do not have the common value of their section.

#include <vector>

#include "varnel/filter/classic/section_targets.h"

namespace varnel::filter {

// Denominator of one section, 1 + c1 p + c2 p^2 (+ c3 p^3).
struct SectionPolynomial {
    int degree = 0;
    std::array<double, 4> coefficient{1, 0, 0, 0};
};

// Unknowns and residuals, index 1..n (index 0 unused).
using Unknowns = Coefficients;

// Linear coefficient of a second-order section with equal capacitors.
double linearTermEqualC(double gain, double xb, double xa);
// Linear coefficient of a second-order section with equal resistors.
double linearTermEqualR(double gain, double xb, double xa);
// Quadratic coefficient of a third-order section with equal capacitors.
double quadraticTermThirdOrderC(double gain, double xd, double xb, double xa);

struct SectionEquations {
    int order = 2;  // 2..6
    Response response = Response::LowPass;
    EqualParts equal = EqualParts::Capacitors;
    double gain = 1;
    // Common value of sections 2 and 3 over that of section 1. In a low-pass
    // it scales the time constants of its section, in a high-pass their
    // inverses.
    std::array<double, 3> sectionRatio{1, 1, 1};
    Coefficients target{};  // t0..tn

    // r_i = c_i - t_i for i = 1..n, c the chain polynomial of the unknowns.
    Unknowns residuals(const Unknowns& x) const;

    // The denominator 1 + c1 p + c2 p^2 (+ c3 p^3) of every section, from
    // section 1 at the output.
    std::vector<SectionPolynomial> sectionPolynomials(const Unknowns& x) const;
};

// The equations of a chain of the given order for the scheme and choices.
SectionEquations sectionEquationsFor(const Requirements& requirements, int order, const ActiveOptions& options);

}  // namespace varnel::filter
