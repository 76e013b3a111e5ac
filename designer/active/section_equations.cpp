#include "designer/active/section_equations.h"

#include <array>

#include "designer/active/section_preparation.h"

namespace varnel {

namespace {

// Denominator of one section, 1 + c1 p + c2 p^2 (+ c3 p^3).
struct SectionPolynomial {
    int degree = 0;
    std::array<Real, 4> coefficient{1, 0, 0, 0};
};

// Replacing every R by a C and every C by an R turns a low-pass section into
// the high-pass one; in p = wref / s its denominator then has the form of the
// low-pass section with the other kind of common elements.
char EquationSet(const DesignState& state) {
    const char kind = state.active.equalValueKind;
    if (state.responseType != 'H') {
        return kind;
    }
    return kind == 'C' ? 'R' : 'C';
}

SectionPolynomial SecondOrderSection(char set, Real a, Real rho, Real xa, Real xb) {
    SectionPolynomial section;
    section.degree = 2;
    const Real linear = set == 'C' ? linearTermEqualC(a, xb, xa) : linearTermEqualR(a, xb, xa);
    section.coefficient[1] = rho * linear;
    section.coefficient[2] = rho * rho * xa * xb;
    return section;
}

SectionPolynomial ThirdOrderSection(char set, Real a, Real rho, Real xa, Real xb, Real xd) {
    SectionPolynomial section;
    section.degree = 3;
    Real linear = 0;
    Real quadratic = 0;
    if (set == 'C') {
        linear = (3 - a) * xd + (2 - a) * xb + xa;
        quadratic = quadraticTermThirdOrderC(a, xd, xb, xa);
    } else {
        linear = 3 * xa + xd + 2 * (1 - a) * xb;
        quadratic = (1 - a) * xb * xd + 2 * xa * (xb + xd);
    }
    section.coefficient[1] = rho * linear;
    section.coefficient[2] = rho * rho * quadratic;
    section.coefficient[3] = rho * rho * rho * xa * xb * xd;
    return section;
}

// Multiplies the chain polynomial of the given degree by a section in place.
void MultiplyBy(RealArray& chain, int degree, const SectionPolynomial& section) {
    for (int i = degree + section.degree; i >= 0; --i) {
        Real sum = 0;
        for (int j = 0; j <= section.degree && j <= i; ++j) {
            if (i - j <= degree) {
                sum += chain[i - j] * section.coefficient[j];
            }
        }
        chain[i] = sum;
    }
}

}  // namespace

int SectionCountForOrder(int order) {
    if (order <= 3) {
        return 1;
    }
    return order <= 5 ? 2 : 3;
}

Real linearTermEqualC(Real amplification, Real xb, Real xa) {
    return (2 - amplification) * xb + xa;
}

Real linearTermEqualR(Real amplification, Real xb, Real xa) {
    return (1 - amplification) * xb + 2 * xa;
}

Real quadraticTermThirdOrderC(Real amplification, Real xd, Real xb, Real xa) {
    return (2 - amplification) * xb * xd + 2 * xa * xd + xa * xb;
}

void ComputeResiduals(DesignState& state, Real amplification) {
    SolverState& solver = state.solver;
    const int n = state.order;
    if (n < kLowestActiveOrder || n > kHighestActiveOrder) {
        return;
    }
    const char set = EquationSet(state);
    const RealArray& x = solver.normalizedValue;

    RealArray chain{};
    chain[0] = 1;
    int degree = 0;
    int first = 1;  // index of the section's first unknown
    for (int section = 1; first <= n; ++section) {
        Real rho = 1;
        if (section > 1) {
            const Real ratio = state.active.valueRatio[section];
            rho = state.responseType == 'H' ? 1 / ratio : ratio;
        }
        // Only a chain of odd order has a third-order section: the last one.
        const bool thirdOrder = n - first == 2;
        const SectionPolynomial polynomial =
            thirdOrder ? ThirdOrderSection(set, amplification, rho, x[first], x[first + 1], x[first + 2])
                       : SecondOrderSection(set, amplification, rho, x[first], x[first + 1]);
        MultiplyBy(chain, degree, polynomial);
        degree += polynomial.degree;
        first += polynomial.degree;
    }
    for (int i = 1; i <= n; ++i) {
        solver.residual[i] = chain[i] - solver.targetCoefficient[i];
    }
}

}  // namespace varnel
