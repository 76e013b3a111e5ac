// The normalised low-pass functions of every family against scipy.signal's
// analog prototypes (and an exact-arithmetic optimum-L reference), the
// Feldtkeller identity of their characteristic polynomials, and the orders
// against scipy's ellipord and cheb2ord.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <sstream>
#include <string>
#include <vector>

#include "varnel/filter/approximation/approximation.h"
#include "varnel/filter/design.h"
#include "tests/filter/reference/reference_run.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;
using Complex = std::complex<double>;

// Ties each family to the word that the reference script reads on its input lines and that the
// trace messages show.
struct FamilyName {
    Approximation approximation;
    const char* name;
};

// Lists six families; functionCases runs each of them and nameOf searches this table.
constexpr FamilyName kFamilies[] = {
    {Approximation::Butterworth, "butterworth"}, {Approximation::Chebyshev, "chebyshev"},
    {Approximation::InverseChebyshev, "inverse-chebyshev"}, {Approximation::Elliptic, "elliptic"},
    {Approximation::Bessel, "bessel"}, {Approximation::Legendre, "legendre"}};

// One normalised function to compare: its family, its order, and the losses and stop edge it is
// built for.
struct FunctionCase {
    Approximation approximation;
    int order;
    NormalisedScheme scheme;
};

// Each family passed in must appear in kFamilies, because the find_if result is dereferenced
// without a check against the end.
std::string nameOf(Approximation approximation) {
    return std::find_if(std::begin(kFamilies), std::end(kFamilies),
                        [&](const FamilyName& f) { return f.approximation == approximation; })
        ->name;
}

// Produces trace text such as "elliptic order 5, 1 dB / 60 dB, stop edge 1.2".
std::string describe(const FunctionCase& c) {
    std::ostringstream out;
    out << nameOf(c.approximation) << " order " << c.order << ", " << c.scheme.passLossDb << " dB / "
        << c.scheme.stopLossDb << " dB, stop edge " << c.scheme.stopEdge;
    return out.str();
}

// Orders 1 to 20 of every family with a few pass losses (3.0103 dB makes the
// Butterworth and Bessel functions the familiar 3-dB ones) and stop bands.
std::vector<FunctionCase> functionCases() {
    std::vector<FunctionCase> cases;
    // Each scheme is {pass loss dB, stop loss dB, stop edge}. With 6 families × 15 orders × 3
    // schemes, this makes 270 cases.
    const NormalisedScheme schemes[] = {{0.1, 40, 1.5}, {1, 60, 1.2}, {3.0103, 80, 3}};
    for (const FamilyName& family : kFamilies)
        for (int order : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 15, 16, 19, 20})
            for (const NormalisedScheme& scheme : schemes) cases.push_back({family.approximation, order, scheme});
    return cases;
}

// One function as the script prints it: its gain, its poles and its real zero frequencies.
struct Reference {
    double gain = 0;
    std::vector<Complex> poles;
    std::vector<double> zeros;
};

std::vector<Reference> referenceFunctions(const std::vector<FunctionCase>& cases) {
    std::ostringstream input;
    // Seventeen significant digits let the script read back exactly the doubles the cases hold.
    input.precision(17);
    for (const FunctionCase& c : cases)
        input << nameOf(c.approximation) << ' ' << c.order << ' ' << c.scheme.passLossDb << ' '
              << c.scheme.stopLossDb << ' ' << c.scheme.stopEdge << '\n';
    std::istringstream output(runReferenceScript("low_pass_functions.py", input.str()));
    // Parsing starts with one open record. Any word other than gain, pole or zero closes the
    // current record and opens the next, so each function in the output must be followed by such a
    // word. The empty record opened last is then dropped by pop_back. Empty output, as from a
    // failed script, leaves zero records, and the size assertion in the test fails.
    std::vector<Reference> references(1);
    for (std::string word; output >> word;) {
        Reference& current = references.back();
        if (word == "gain") {
            output >> current.gain;
        } else if (word == "pole") {
            double re = 0, im = 0;
            // A pole arrives as its real part followed by its imaginary part.
            output >> re >> im;
            current.poles.emplace_back(re, im);
        } else if (word == "zero") {
            current.zeros.emplace_back();
            output >> current.zeros.back();
        } else {
            references.emplace_back();
        }
    }
    references.pop_back();
    return references;
}

// Measures absolute distance against points inside the unit circle and relative distance beyond
// it: for b = 0.5 the divisor is 1, and for b = 200 it is 200.
double relativeDistance(Complex a, Complex b) { return std::abs(a - b) / std::max(1.0, std::abs(b)); }

TEST(LowPassFunctions, AgreeWithScipyPrototypesToNineDigits) {
    const std::vector<FunctionCase> cases = functionCases();
    const std::vector<Reference> references = referenceFunctions(cases);
    ASSERT_EQ(references.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const FunctionCase& c = cases[i];
        SCOPED_TRACE(describe(c));
        const LowPassFunction function = approximate(c.approximation, c.order, c.scheme);
        const Reference& reference = references[i];
        ASSERT_EQ(function.poles.size(), reference.poles.size());
        // Each reference pole is matched to its nearest computed pole, so the two lists may come
        // in any order. Zeros, further down, are compared position by position.
        for (const Complex pole : reference.poles) {
            double nearest = 1e300;
            for (const Complex ours : function.poles) nearest = std::min(nearest, relativeDistance(ours, pole));
            EXPECT_LT(nearest, 1e-9) << "pole " << pole;
        }
        ASSERT_EQ(function.zeroRadPerS.size(), reference.zeros.size());
        for (std::size_t z = 0; z < reference.zeros.size(); ++z)
            EXPECT_NEAR(function.zeroRadPerS[z], reference.zeros[z], 1e-9 * reference.zeros[z]);
        // The gain is checked to nine relative digits, like the zeros.
        EXPECT_NEAR(function.gain, reference.gain, 1e-9 * reference.gain);
    }
}

// |E(jw)|^2 = |P(jw)|^2 + |F(jw)|^2 with E, F monic from the poles and the
// reflection zeros: the characteristic polynomial belongs to the function.
TEST(LowPassFunctions, ReflectionZerosSatisfyTheFeldtkellerIdentity) {
    for (const FunctionCase& c : functionCases()) {
        SCOPED_TRACE(describe(c));
        const LowPassFunction function = approximate(c.approximation, c.order, c.scheme);
        // There is one reflection zero for each order.
        ASSERT_EQ(function.reflectionZeros.size(), static_cast<std::size_t>(c.order));
        for (const double w : {0.0, 0.3, 0.9, 1.0, 1.7, 4.0}) {
            const Complex s(0, w);
            // E and F are built by multiplying their factors at s = jw.
            Complex e = 1, f = 1;
            for (const Complex pole : function.poles) e *= s - pole;
            for (const Complex zero : function.reflectionZeros) f *= s - zero;
            // Multiplying H by E gives the numerator P at s, so this is |P|². The identity then
            // needs |E|² = |P|² + |F|² at each test frequency, including the edge w = 1.
            const double p2 = std::norm(transferAt(function, s) * e);
            EXPECT_NEAR(std::norm(e), p2 + std::norm(f), 1e-9 * std::norm(e)) << "at w = " << w;
        }
    }
}

// The normalisation each family promises, and the notches at the zeros.
TEST(LowPassFunctions, MeetTheirEdgesAndNotch) {
    for (const FunctionCase& c : functionCases()) {
        SCOPED_TRACE(describe(c));
        const LowPassFunction function = approximate(c.approximation, c.order, c.scheme);
        // Every pole must lie in the left half plane.
        for (const auto& pole : function.poles) EXPECT_LT(pole.real(), 0);
        // Inverse Chebyshev functions are normalised to their stop edge: the loss there equals the
        // stop loss and stays at or above it further out. Every other family must show its pass
        // loss at w = 1.
        if (c.approximation == Approximation::InverseChebyshev) {
            EXPECT_NEAR(lossDbAt(function, c.scheme.stopEdge), c.scheme.stopLossDb, 1e-8);
            for (const double beyond : {1.01, 1.3, 2.0, 10.0})
                EXPECT_GE(lossDbAt(function, c.scheme.stopEdge * beyond), c.scheme.stopLossDb - 1e-8);
        } else {
            EXPECT_NEAR(lossDbAt(function, 1), c.scheme.passLossDb, 1e-9);
        }
        // Elliptic functions reach the stop loss at the stop edge they settle on themselves, and
        // still reach it ten times further out.
        if (c.approximation == Approximation::Elliptic) {
            EXPECT_NEAR(lossDbAt(function, function.naturalStopEdge), c.scheme.stopLossDb, 1e-7);
            EXPECT_GE(lossDbAt(function, 10 * function.naturalStopEdge), c.scheme.stopLossDb);
        }
        // Each transmission zero must give a loss of more than 200 dB.
        for (const double zero : function.zeroRadPerS) EXPECT_GT(lossDbAt(function, zero), 200);
    }
}

TEST(LowPassFunctions, RefuseOrdersAndLossesThatMakeNoFunction) {
    const NormalisedScheme good{1, 40, 2};
    // The refused inputs are: order 0; an order above kHighestFunctionOrder; a Legendre function
    // with no pass loss; an elliptic function whose stop loss equals its pass loss; and an inverse
    // Chebyshev function whose stop edge is 1.
    EXPECT_THROW(approximate(Approximation::Elliptic, 0, good), std::invalid_argument);
    EXPECT_THROW(approximate(Approximation::Bessel, kHighestFunctionOrder + 1, good), std::invalid_argument);
    EXPECT_THROW(approximate(Approximation::Legendre, 3, {0, 40, 2}), std::invalid_argument);
    EXPECT_THROW(approximate(Approximation::Elliptic, 3, {1, 1, 2}), std::invalid_argument);
    EXPECT_THROW(approximate(Approximation::InverseChebyshev, 3, {1, 40, 1}), std::invalid_argument);
}

// Losses are positive decibels, and selectivity is the stop edge over the pass edge. The tests
// negate the losses for scheme and place the edges at 1 kHz and 1 kHz × selectivity.
struct OrderScheme {
    double passDb, stopDb, selectivity;
};

constexpr OrderScheme kOrderSchemes[] = {{0.5, 60, 1.3}, {1, 40, 2},    {0.1, 50, 1.5},  {0.01, 80, 1.05},
                                         {3, 20, 4},     {1, 100, 1.6}, {0.2, 45, 1.15}, {0.5, 30, 3}};

TEST(EstimatedOrders, OfEllipticAndInverseChebyshevAreScipysLeastOrders) {
    std::ostringstream input;
    input.precision(17);
    // Writes sixteen lines, elliptic schemes first. The script answers with one order per line in
    // the same sequence, and the loops below must follow that sequence.
    for (const char* family : {"elliptic", "inverse-chebyshev"})
        for (const OrderScheme& s : kOrderSchemes)
            input << family << ' ' << s.passDb << ' ' << s.stopDb << ' ' << s.selectivity << '\n';
    std::istringstream expected(runReferenceScript("orders.py", input.str()));
    for (const Approximation approximation : {Approximation::Elliptic, Approximation::InverseChebyshev}) {
        for (const OrderScheme& s : kOrderSchemes) {
            SCOPED_TRACE(nameOf(approximation) + " " + std::to_string(s.passDb) + " dB / " +
                         std::to_string(s.stopDb) + " dB at " + std::to_string(s.selectivity));
            int order = 0;
            // Fails the test if the script printed fewer orders than it was given lines.
            ASSERT_TRUE(expected >> order);
            const OrderEstimate estimate =
                estimateOrder(scheme(P, approximation, LP, -s.passDb, -s.stopDb, {1e3, 1e3 * s.selectivity}));
            EXPECT_EQ(estimate.order, order);
        }
    }
}

// The searched families: the estimated order meets the scheme, one less
// misses it.
TEST(EstimatedOrders, OfBesselAndLegendreAreTheLeastThatMeetTheScheme) {
    for (const Approximation approximation : {Approximation::Bessel, Approximation::Legendre}) {
        for (const OrderScheme& s : {OrderScheme{3, 20, 2.5}, OrderScheme{1, 30, 6}, OrderScheme{0.5, 40, 10},
                                     OrderScheme{3, 60, 8}}) {
            SCOPED_TRACE(nameOf(approximation) + " " + std::to_string(s.stopDb) + " dB at " +
                         std::to_string(s.selectivity));
            const OrderEstimate estimate =
                estimateOrder(scheme(P, approximation, LP, -s.passDb, -s.stopDb, {1e3, 1e3 * s.selectivity}));
            // The order must lie within what approximate accepts, or the checks below would throw.
            ASSERT_LE(estimate.order, kHighestFunctionOrder);
            const NormalisedScheme normalised{s.passDb, s.stopDb, s.selectivity};
            // The selectivity serves as the normalised stop edge, with the pass edge at 1.
            EXPECT_GE(lossDbAt(approximate(approximation, estimate.order, normalised), s.selectivity), s.stopDb);
            // Order 1 has no smaller order to compare against.
            if (estimate.order > 1) {
                EXPECT_LT(lossDbAt(approximate(approximation, estimate.order - 1, normalised), s.selectivity),
                          s.stopDb);
            }
        }
    }
    // Beyond every order the functions are computed for.
    EXPECT_EQ(estimateOrder(scheme(P, Approximation::Bessel, LP, -0.1, -100, {1e3, 1.1e3})).order,
              kLargestEstimatedOrder);
}

}  // namespace
}  // namespace varnel::filter
