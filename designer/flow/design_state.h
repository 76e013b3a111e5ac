#pragma once
// The one record of the design in progress. Every step of a design reads what
// the earlier steps left here and writes its own results; nothing is passed
// between the steps as arguments, so the calling order of the main loop is
// part of the contract.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shared/console_ops.h"

namespace varnel {

using Real = double;

// One-letter choices, stored as the letters themselves.
using FilterKind = char;     // 'A' active, 'P' passive
using Approximation = char;  // 'C' Chebyshev, 'B' Butterworth
using ResponseType = char;   // 'D' low-pass, 'H' high-pass, 'P' band-pass, 'Z' band-reject

constexpr int kArraySize = 15;  // index 0..14
using RealArray = std::array<Real, kArraySize>;
using RealMatrix = std::array<RealArray, kArraySize>;

// The current drawing point of the schematic primitives and value labels.
struct PenPosition {
    int x = 0;
    int y = 0;
};

// Copies of the result picture without its status line: x 18..620, rows
// 0..200 and 201..400, in the adapter's image format.
struct PictureBuffers {
    std::vector<std::uint8_t> upperPicture;
    std::vector<std::uint8_t> lowerPicture;
    int pictureSplitRow = 200;
};

struct PassiveDesignState {
    Real sourceImpedance = 0;  // ohms
    Real loadImpedance = 0;    // ohms
    char configuration = 'T';  // 'T' or 'P' (Pi)
};

struct ActiveDesignState {
    char equalValueKind = 'C';  // 'C' equal capacitors, 'R' equal resistors
    Real equalValue = 0;        // farads or ohms, section 1
    RealArray valueRatio{};     // [1..3]: common value of section k / that of section 1
    Real amplification = 0;     // gain A of every op amp
    char proceedAnswer = '0';   // answer of the no-solution screen
};

struct SolverState {
    // Section equations
    RealArray normalizedValue{};  // x1..xn
    RealArray residual{};         // r1..rn
    // Newton iteration
    RealMatrix newtonMatrix{};
    int iterationCount = 0;
    bool jacobianSingular = false;
    bool numericBreakdown = false;  // an unknown became 0, or a value not finite
    Real maxRelativeChange = 0.5;
    Real tolerance = 1e-8;
    Real relativeStep = 0.02;
    // Target polynomial
    RealArray poleRealPart{};
    RealArray poleSquaredMagnitude{};
    int factorCount = 0;
    RealArray targetCoefficient{};  // t0..tn
};

struct DesignState {
    // Filter choice and requirements
    FilterKind filterKind = 'P';
    Approximation approximation = 'C';
    ResponseType responseType = 'D';
    int maxOrder = 10;
    Real passAttenuationEntry = 0;  // dB, negative
    Real stopAttenuationEntry = 0;  // dB, negative
    Real f1 = 0, f2 = 0, f3 = 0, f4 = 0;  // in frequencyUnit
    std::string frequencyUnit = "Hz";      // UTF-8: "Hz", "kHz", "MHz"
    std::string resistanceUnit = "MΩ";     // UTF-8
    std::string capacitanceUnit = "µF";    // UTF-8
    std::string responseName;
    std::string approximationName;

    // Approximation working and derived fields
    Real passAttenuation = 0;  // dB magnitude before order estimation, power ratio after
    Real stopAttenuation = 0;
    Real centreFrequencySquared = 0;
    Real bandwidth = 0;
    Real edgeFrequency = 0;
    Real selectivity = 0;
    int order = 0;
    int sectionCount = 1;
    RealArray g{};

    // Main loop and screens
    char stateCode = ' ';
    bool redesignPending = true;
    Real scratchValue = 0;
    std::string scratchText;
    int loopIndex = 0;

    PassiveDesignState passive;
    ActiveDesignState active;
    SolverState solver;

    PromptAnchor anchor;
    PenPosition pen;
    int graphDriver = 0;
    int graphMode = 0;
    PictureBuffers pictures;
    std::string pictureFileName;
};

}  // namespace varnel
