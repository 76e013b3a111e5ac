#include "varnel/filter/classic/section_equations.h"

namespace varnel::filter {

namespace {

// Replacing every R by a C and every C by an R turns a low-pass section into
// the high-pass one; in p = wref / s its denominator then has the form of the
// low-pass section with the other kind of common parts.
EqualParts equationSet(const SectionEquations& equations) {
    if (equations.response != Response::HighPass) return equations.equal;
    return equations.equal == EqualParts::Capacitors ? EqualParts::Resistors : EqualParts::Capacitors;
}

SectionPolynomial secondOrderSection(EqualParts set, double a, double rho, double xa, double xb) {
    SectionPolynomial section;
    section.degree = 2;
    const double linear = set == EqualParts::Capacitors ? linearTermEqualC(a, xb, xa) : linearTermEqualR(a, xb, xa);
    section.coefficient[1] = rho * linear;
    section.coefficient[2] = rho * rho * xa * xb;
    return section;
}

SectionPolynomial thirdOrderSection(EqualParts set, double a, double rho, double xa, double xb, double xd) {
    SectionPolynomial section;
    section.degree = 3;
    double linear = 0;
    double quadratic = 0;
    if (set == EqualParts::Capacitors) {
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
void multiplyBy(Coefficients& chain, int degree, const SectionPolynomial& section) {
    for (int i = degree + section.degree; i >= 0; --i) {
        double sum = 0;
        for (int j = 0; j <= section.degree && j <= i; ++j)
            if (i - j <= degree) sum += chain[i - j] * section.coefficient[j];
        chain[i] = sum;
    }
}

}  // namespace

double linearTermEqualC(double gain, double xb, double xa) { return (2 - gain) * xb + xa; }

double linearTermEqualR(double gain, double xb, double xa) { return (1 - gain) * xb + 2 * xa; }

double quadraticTermThirdOrderC(double gain, double xd, double xb, double xa) {
    return (2 - gain) * xb * xd + 2 * xa * xd + xa * xb;
}

std::vector<SectionPolynomial> SectionEquations::sectionPolynomials(const Unknowns& x) const {
    std::vector<SectionPolynomial> sections;
    if (order < kLowestActiveOrder || order > kHighestActiveOrder) return sections;
    const EqualParts set = equationSet(*this);
    int first = 1;  // index of the section's first unknown
    for (int section = 0; first <= order; ++section) {
        const double ratio = sectionRatio[section];
        const double rho = section == 0 ? 1 : response == Response::HighPass ? 1 / ratio : ratio;
        // Only a chain of odd order has a third-order section: the last one.
        const bool thirdOrder = order - first == 2;
        sections.push_back(thirdOrder ? thirdOrderSection(set, gain, rho, x[first], x[first + 1], x[first + 2])
                                      : secondOrderSection(set, gain, rho, x[first], x[first + 1]));
        first += sections.back().degree;
    }
    return sections;
}

Unknowns SectionEquations::residuals(const Unknowns& x) const {
    Unknowns r{};
    Coefficients chain{};
    chain[0] = 1;
    int degree = 0;
    for (const SectionPolynomial& polynomial : sectionPolynomials(x)) {
        multiplyBy(chain, degree, polynomial);
        degree += polynomial.degree;
    }
    if (degree != order) return r;
    for (int i = 1; i <= order; ++i) r[i] = chain[i] - target[i];
    return r;
}

}  // namespace varnel::filter
