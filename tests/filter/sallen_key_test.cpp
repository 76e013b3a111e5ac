// The chain's sections and part values from the solved unknowns: which
// section holds each position, the common values, and the denormalisation
// x_i = w R_i V (equal capacitors) or w C_i V (equal resistors).

#include <gtest/gtest.h>

#include <numbers>
#include <string>

#include "varnel/filter/design.h"

namespace varnel::filter {
namespace {

constexpr double kV = 4.7e-9;
constexpr double kK1 = 2.2;
constexpr double kK2 = 0.47;

Requirements chebyshev(Response response) {
    Requirements requirements;
    requirements.kind = FilterKind::Active;
    requirements.approximation = Approximation::Chebyshev;
    requirements.response = response;
    requirements.passAttenuationDb = -1;
    return requirements;
}

SallenKeyChain solvedChain(int order, Response response, EqualParts equal, std::array<double, 3> values) {
    OrderEstimate estimate;
    estimate.lowPassEdgeHz = 1500;
    const ActiveOutcome outcome = designActiveChain(chebyshev(response), estimate, order, {equal, values, 2});
    EXPECT_TRUE(std::holds_alternative<SallenKeyChain>(outcome)) << order;
    return std::get<SallenKeyChain>(outcome);
}

TEST(SallenKeyChain, SectionsAndCommonValuesFollowThePositions) {
    const struct {
        int order;
        std::vector<int> sectionOrders;
        std::vector<double> commonOverV;  // position 1..n
    } cases[] = {
        {2, {2}, {1, 1}},
        {3, {3}, {1, 1, 1}},
        {4, {2, 2}, {1, 1, kK1, kK1}},
        {5, {2, 3}, {1, 1, kK1, kK1, kK1}},
        {6, {2, 2, 2}, {1, 1, kK1, kK1, kK2, kK2}},
    };
    for (const auto& c : cases) {
        const SallenKeyChain chain = solvedChain(c.order, Response::LowPass, EqualParts::Capacitors,
                                                 {kV, kV * kK1, kV * kK2});
        ASSERT_EQ(chain.sections.size(), c.sectionOrders.size()) << c.order;
        int first = 1;
        for (std::size_t k = 0; k < chain.sections.size(); ++k) {
            EXPECT_EQ(chain.sections[k].number, static_cast<int>(k) + 1);
            EXPECT_EQ(chain.sections[k].order, c.sectionOrders[k]) << c.order;
            EXPECT_EQ(chain.sections[k].firstPosition, first) << c.order;
            first += c.sectionOrders[k];
        }
        ASSERT_EQ(chain.positions.size(), static_cast<std::size_t>(c.order));
        for (const ChainPosition& position : chain.positions) {
            EXPECT_EQ(position.common.kind, PartKind::Capacitor);
            EXPECT_NEAR(position.common.value, kV * c.commonOverV[position.index - 1], 1e-21)
                << c.order << " position " << position.index;
            const SallenKeySection& section = chain.sections[position.section - 1];
            EXPECT_GE(position.index, section.firstPosition);
            EXPECT_LT(position.index, section.firstPosition + section.order);
        }
    }
}

TEST(SallenKeyChain, SolvedPartsScaleWithOrAgainstTheUnknown) {
    const struct {
        Response response;
        EqualParts equal;
        double common;
        PartKind solved;
    } cases[] = {
        {Response::LowPass, EqualParts::Capacitors, kV, PartKind::Resistor},
        {Response::LowPass, EqualParts::Resistors, 10e3, PartKind::Capacitor},
        {Response::HighPass, EqualParts::Capacitors, kV, PartKind::Resistor},
        {Response::HighPass, EqualParts::Resistors, 10e3, PartKind::Capacitor},
    };
    for (const auto& c : cases) {
        const SallenKeyChain chain = solvedChain(4, c.response, c.equal, {c.common, c.common, c.common});
        EXPECT_DOUBLE_EQ(chain.edgeHz, 1500);
        const double s = (1 / c.common) / (2 * std::numbers::pi * 1500);
        for (const ChainPosition& position : chain.positions) {
            const double x = chain.normalizedValue[position.index];
            const double expected = c.response == Response::HighPass ? s / x : s * x;
            EXPECT_EQ(position.solved.kind, c.solved);
            EXPECT_NEAR(position.solved.value, expected, 1e-12 * expected) << position.index;
        }
    }
}

// 1e-309 F, or an edge of 5e-324 Hz, solves the normalised equations, but
// the parts overflow.
TEST(SallenKeyChain, PartsThatOverflowHaveNoSolution) {
    for (const auto& [common, edgeHz] : {std::pair{1e-309, 1500.0}, std::pair{kV, 5e-324}}) {
        OrderEstimate estimate;
        estimate.lowPassEdgeHz = edgeHz;
        const ActiveOutcome outcome = designActiveChain(chebyshev(Response::LowPass), estimate, 2,
                                                        {EqualParts::Capacitors, {common, common, common}, 2});
        ASSERT_TRUE(std::holds_alternative<NoSolution>(outcome)) << common << " " << edgeHz;
        EXPECT_EQ(std::get<NoSolution>(outcome).reason, NoSolutionReason::Breakdown);
    }
}

}  // namespace
}  // namespace varnel::filter
