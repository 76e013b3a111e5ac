#pragma once
// The vocabulary of the filter tests' case tables: short names for the
// choices of a design, and a tolerance scheme in one call.
#include <array>

#include "varnel/filter/design.h"

namespace varnel::filter::testing {

inline constexpr auto P = FilterKind::Passive;
inline constexpr auto A = FilterKind::Active;
inline constexpr auto B = Approximation::Butterworth;
inline constexpr auto C = Approximation::Chebyshev;
inline constexpr auto LP = Response::LowPass;
inline constexpr auto HP = Response::HighPass;
inline constexpr auto BP = Response::BandPass;
inline constexpr auto BR = Response::BandReject;
inline constexpr auto T = LadderForm::T;
inline constexpr auto Pi = LadderForm::Pi;
inline constexpr auto EqualC = EqualParts::Capacitors;
inline constexpr auto EqualR = EqualParts::Resistors;

// Losses as entered, negative; the edges as in Requirements::edgeHz.
inline Requirements scheme(FilterKind kind, Approximation approximation, Response response, double passDb,
                           double stopDb, std::array<double, 4> edgeHz) {
    Requirements requirements;
    requirements.kind = kind;
    requirements.approximation = approximation;
    requirements.response = response;
    requirements.passAttenuationDb = passDb;
    requirements.stopAttenuationDb = stopDb;
    requirements.edgeHz = edgeHz;
    return requirements;
}

}  // namespace varnel::filter::testing
