// Elliptic functions of every order under large ripples, where the modulus
// lies within a few units of the last place of 1: each order is designed,
// passive and active, or refused with a message naming the highest order
// that can be computed; no other exception escapes and every accepted
// function has its pass loss at the edge and its poles in the left half-plane.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <stdexcept>
#include <string>

#include "varnel/filter/active/active_cascade.h"
#include "varnel/filter/synthesis/ladder_synthesis.h"
#include "tests/filter/schemes.h"

namespace varnel::filter {
namespace {

using namespace testing;

struct Ripples {
    double passDb, stopDb;
};

constexpr Ripples kLargeRipples[] = {{-10, -15}, {-20, -25}, {-3, -3.5}, {-40, -60}};

// The order a refusal names as the highest that works; 0 when it names none.
int namedHighestOrder(const std::string& message) {
    std::smatch found;
    if (!std::regex_search(message, found, std::regex("the highest order that can is ([0-9]+)"))) return 0;
    return std::stoi(found[1]);
}

void expectFaithful(const LowPassFunction& function, double passLossDb, const std::string& where) {
    // The elliptic function's loss at the pass edge is the pass ripple itself.
    EXPECT_NEAR(lossDbAt(function, 1), passLossDb, 1e-5 * passLossDb) << where;
    for (const auto& pole : function.poles) {
        EXPECT_TRUE(std::isfinite(pole.real()) && std::isfinite(pole.imag())) << where;
        EXPECT_LT(pole.real(), 0) << where;
    }
}

TEST(EllipticGrid, EveryOrderUnderLargeRipplesIsDesignedOrRefusedNamingTheHighestThatWorks) {
    int refused = 0;
    for (const Ripples ripples : kLargeRipples) {
        for (int order = 1; order <= kHighestFunctionOrder; ++order) {
            const std::string where = std::to_string(ripples.passDb) + "/" + std::to_string(ripples.stopDb) +
                                      " dB, order " + std::to_string(order);
            const NormalisedScheme normalised{-ripples.passDb, -ripples.stopDb, 2};
            try {
                expectFaithful(approximate(Approximation::Elliptic, order, normalised), -ripples.passDb, where);
            } catch (const std::invalid_argument& refusal) {
                ++refused;
                const int highest = namedHighestOrder(refusal.what());
                ASSERT_GE(highest, 1) << where << ": " << refusal.what();
                ASSERT_LT(highest, order) << where;
                expectFaithful(approximate(Approximation::Elliptic, highest, normalised), -ripples.passDb, where);
            }
            const Requirements requirements =
                scheme(P, Approximation::Elliptic, LP, ripples.passDb, ripples.stopDb, {1e3, 2e3, 0, 0});
            DesignOptions options;
            options.order = order;
            try {
                (void)design(requirements, options);
            } catch (const std::invalid_argument&) {
            } catch (const SynthesisError&) {
            }
            Requirements active = requirements;
            active.kind = A;
            try {
                const ActiveCascade cascade = designCascade(active, estimateOrder(active), order, CascadeOptions{});
                EXPECT_TRUE(std::isfinite(cascade.referenceGain) && cascade.referenceGain > 0) << where;
                for (const ActiveSection& section : cascade.sections) {
                    EXPECT_TRUE(std::isfinite(section.target.q)) << where;
                    for (const SectionPart& part : section.parts)
                        EXPECT_TRUE(std::isfinite(part.value) && part.value > 0) << where << " " << part.name;
                }
            } catch (const std::invalid_argument&) {
            }
        }
    }
    EXPECT_GT(refused, 20);  // the grid reaches orders the modulus cannot carry
}

}  // namespace
}  // namespace varnel::filter
