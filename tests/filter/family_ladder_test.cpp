// Ladders of the synthesised families for every response and form, odd and
// even orders: the response analysis of the element values (band filters
// with arms of two resonators) against the low-pass function at the
// transformed frequency, and the scheme met.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "varnel/filter/analysis/response.h"
#include "varnel/filter/design.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

// One family's scheme: passDb and stopDb are negative, the sign the scheme helper takes, so the
// tests negate them to get the allowed losses.
struct FamilyScheme {
    Approximation approximation;
    const char* name;
    double passDb, stopDb;
    // Low-pass edges; the other responses use the same ratios.
    double stopRatio;
};

// Each family has its own ripples and low-pass ratio: the elliptic case needs only 1.3 between
// stop and pass edge, while the 3 dB Bessel case gets a ratio of 4.
constexpr FamilyScheme kFamilies[] = {{Approximation::Elliptic, "elliptic", -0.5, -60, 1.3},
                                      {Approximation::InverseChebyshev, "inverse Chebyshev", -0.5, -50, 1.75},
                                      {Approximation::Bessel, "Bessel", -3, -30, 4},
                                      {Approximation::Legendre, "Legendre", -1, -40, 2.2}};

// Edges lo < hi with lo hi = 10 kHz squared and hi - lo = width.
std::array<double, 2> geometricPair(double width) {
    const double centre = 1e4;
    // This is the positive root of hi² − width·hi − centre² = 0. For width 2e3 it gives hi = 1000
    // + √(1e6 + 1e8) ≈ 11049.9 and lo = 1e8/hi ≈ 9049.9, whose difference is 2000.
    const double hi = width / 2 + std::sqrt(width * width / 4 + centre * centre);
    return {centre * centre / hi, hi};
}

// Every response with the equivalent low-pass selectivity stopRatio.
Requirements requirementsFor(const FamilyScheme& family, Response response) {
    const double r = family.stopRatio;
    const auto pass = geometricPair(2e3);
    // For a pair centred geometrically on 10 kHz, the band transform maps hi to (hi − lo)/B. A
    // band-pass stop pair r times wider than the 2 kHz pass pair therefore sits at low-pass
    // frequency r. For band-reject, a stop pair r times narrower does the same.
    const auto stop = response == Response::BandPass ? geometricPair(2e3 * r) : geometricPair(2e3 / r);
    switch (response) {
        case Response::LowPass: return scheme(P, family.approximation, LP, family.passDb, family.stopDb, {1e3, 1e3 * r});
        // A high-pass scheme lists its stop edge first, so it becomes 1e3/r below the 1 kHz pass
        // edge.
        case Response::HighPass: return scheme(P, family.approximation, HP, family.passDb, family.stopDb, {1e3 / r, 1e3});
        case Response::BandPass:
            return scheme(P, family.approximation, BP, family.passDb, family.stopDb, {stop[0], pass[0], pass[1], stop[1]});
        case Response::BandReject:
            return scheme(P, family.approximation, BR, family.passDb, family.stopDb, {pass[0], stop[0], stop[1], pass[1]});
    }
    // This is reached only when response is none of the four enumerators, and it yields default
    // Requirements.
    return {};
}

// The normalised low-pass frequency of f for the design's transform.
double lowPassFrequency(const Design& design, double f) {
    // The transform uses the estimate's edges, centre and bandwidth rather than the entered edges,
    // so the comparison follows the transform the design actually applied.
    const OrderEstimate& e = design.estimate;
    switch (design.requirements.response) {
        case Response::LowPass: return f / e.lowPassEdgeHz;
        case Response::HighPass: return e.lowPassEdgeHz / f;
        // fabs folds frequencies below the centre onto the same positive low-pass axis. With
        // centre² 1e8 and bandwidth 2e3, f ≈ 11049.9 gives (1.221e8 − 1e8)/(2e3·11049.9) ≈ 1.
        case Response::BandPass: return std::fabs(f * f - e.centreHzSquared) / (e.bandwidthHz * f);
        // This is the reciprocal of the band-pass map, so the low-pass frequency grows without
        // bound as f approaches the centre.
        case Response::BandReject: return std::fabs(e.bandwidthHz * f / (e.centreHzSquared - f * f));
    }
    return 0;
}

// Edges are read from the entered requirements and count as inside the band. Their order depends
// on the response: LP is pass then stop, HP is stop then pass, BP is stop, pass, pass, stop, and
// BR is pass, stop, stop, pass.
bool inPassBand(const Requirements& r, double f) {
    const auto& e = r.edgeHz;
    switch (r.response) {
        case Response::LowPass: return f <= e[0];
        case Response::HighPass: return f >= e[1];
        case Response::BandPass: return f >= e[1] && f <= e[2];
        case Response::BandReject: return f <= e[0] || f >= e[3];
    }
    return false;
}

// Transition-band frequencies fall in neither band, so they are checked only against the function.
bool inStopBand(const Requirements& r, double f) {
    const auto& e = r.edgeHz;
    switch (r.response) {
        case Response::LowPass: return f >= e[1];
        case Response::HighPass: return f <= e[0];
        case Response::BandPass: return f <= e[0] || f >= e[3];
        case Response::BandReject: return f >= e[1] && f <= e[2];
    }
    return false;
}

TEST(FamilyLadders, MeetTheSchemeAndFollowTheirFunctionInEveryResponseAndForm) {
    // 1500 points over three decades span every edge produced by requirementsFor, from 250 Hz for
    // the Bessel high-pass up to 11 kHz and beyond.
    const std::vector<double> frequencies = logSpacedHz(100, 1e5, 1500);
    for (const FamilyScheme& family : kFamilies) {
        for (const Response response : {LP, HP, BP, BR}) {
            const Requirements requirements = requirementsFor(family, response);
            const int estimated = estimateOrder(requirements).order;
            // Testing the estimate and one above it gives every family both an odd and an even
            // order.
            for (const int order : {estimated, estimated + 1}) {
                for (const LadderForm form : {T, Pi}) {
                    SCOPED_TRACE(std::string(family.name) + " response " + std::to_string(static_cast<int>(response)) +
                                 " order " + std::to_string(order) + (form == T ? " T" : " Pi"));
                    DesignOptions options;
                    options.order = order;
                    options.passive.form = form;
                    // This is qualified because the local variable named design hides the free
                    // function.
                    const Design design = filter::design(requirements, options);
                    const Ladder& ladder = std::get<Ladder>(design.result);
                    ASSERT_TRUE(isRealisable(ladder));
                    for (const ResponsePoint& point : filter::response(ladder, frequencies)) {
                        const double expected = lossDbAt(design.function, lowPassFrequency(design, point.frequencyHz));
                        // Above 150 dB both values are dominated by rounding, so only the bands
                        // and notch checks below cover those points.
                        if (expected < 150) {
                            EXPECT_NEAR(point.attenuationDb, expected, 1e-6) << point.frequencyHz;
                        }
                        if (inPassBand(requirements, point.frequencyHz)) {
                            // Because passDb is negative, −passDb is the greatest allowed pass
                            // loss. The 1e-9 slack absorbs rounding at the edge, where the loss
                            // equals the ripple exactly.
                            EXPECT_LE(point.attenuationDb, -family.passDb + 1e-9) << point.frequencyHz;
                        }
                        if (inStopBand(requirements, point.frequencyHz)) {
                            // The stop check counts loss from zero, not from the least pass-band
                            // loss as ladder_response_test does.
                            EXPECT_GE(point.attenuationDb, -family.stopDb - 1e-9) << point.frequencyHz;
                        }
                    }
                    // The notches sit at the transmission zeros.
                    for (const double zeroHz : transmissionZerosHz(design.function, response, design.estimate)) {
                        // The ladder is sampled a relative 1e-9 above the zero rather than on it,
                        // where the loss would be unbounded.
                        const double near = zeroHz * (1 + 1e-9);
                        EXPECT_GT(filter::response(ladder, std::vector<double>{near})[0].attenuationDb, 100);
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace varnel::filter
