#pragma once
// Finished designs as the filter library hands them to the result screens,
// with the dialog state they are shown in, and a PC whose graphics has been
// opened.

#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "designer/flow/design_state.h"
#include "designer/graphics/graphics_mode.h"
#include "varnel/filter/design.h"
#include "platform/cp437.h"
#include "tests/support/scripted_pc.h"

namespace varnel::testing {

inline std::unique_ptr<Pc> pcWithGraphics(DesignState& state,
                                          platform::AdapterKind adapter = platform::AdapterKind::Vga) {
    auto pc = makeScriptedPc("");
    pc->graphics = platform::GraphicsAdapter(adapter);
    startupCheck(*pc, state);
    switchScreen(*pc, state, 'A');
    return pc;
}

// The letters of the cases: 'D' low-pass, 'H' high-pass, 'P' band-pass, 'Z'
// band-reject; 'T' and 'P' (Pi) ladders; 'C' and 'R' equal parts.
inline filter::Response responseOf(char letter) {
    switch (letter) {
        case 'H': return filter::Response::HighPass;
        case 'P': return filter::Response::BandPass;
        case 'Z': return filter::Response::BandReject;
        default: return filter::Response::LowPass;
    }
}

inline filter::LadderForm formOf(char letter) { return letter == 'T' ? filter::LadderForm::T : filter::LadderForm::Pi; }

inline std::string responseNameOf(char response) {
    switch (response) {
        case 'H': return "high-pass";
        case 'P': return "band-pass";
        case 'Z': return "band-rejct";
        default: return "low-pass";
    }
}

struct PassiveResult {
    DesignState state;
    filter::Ladder ladder;
};

// A Chebyshev ladder with 1 dB ripple between 600 ohm, in kHz: pass-band edge
// 10 (low-pass f1, high-pass f2); band-pass 8, 9, 11, 12.375 and band-reject
// 8, 9, 11, 12.375, both geometrically symmetric about 99 kHz squared.
inline PassiveResult passiveDesign(char response, char configuration, int order) {
    PassiveResult design;
    DesignState& state = design.state;
    state.filterKind = filter::FilterKind::Passive;
    state.approximation = filter::Approximation::Chebyshev;
    state.response = responseOf(response);
    state.responseName = responseNameOf(response);
    state.frequencyUnit = "kHz";
    state.passAttenuationEntry = -1;
    state.stopAttenuationEntry = -40;
    state.edgeEntry = {8, 9, 11, 12.375};
    if (response == 'D') state.edgeEntry = {10, 20};
    if (response == 'H') state.edgeEntry = {5, 10};
    const filter::Requirements requirements = requirementsOf(state);
    const filter::OrderEstimate estimate = filter::estimateOrder(requirements);
    const filter::Prototype prototype = filter::computePrototype(state.approximation, order, -1);
    design.ladder = filter::designLadder(requirements, estimate, prototype, {600, formOf(configuration)});
    return design;
}

struct ActiveResult {
    DesignState state;
    filter::SallenKeyChain chain;
};

// Lists the parts of the chain from its unknowns, section values and edge:
// x_i = w R_i V (equal capacitors) or w C_i V (equal resistors) in a low-pass,
// the inverse in a high-pass.
inline void listParts(filter::SallenKeyChain& chain) {
    const bool equalC = chain.equal == filter::EqualParts::Capacitors;
    const double scale = 1 / (chain.sections.front().commonValue * 2 * std::numbers::pi * chain.edgeHz);
    chain.positions.clear();
    for (const filter::SallenKeySection& section : chain.sections) {
        for (int i = section.firstPosition; i < section.firstPosition + section.order; ++i) {
            const double x = chain.normalizedValue[i];
            filter::ChainPosition position;
            position.index = i;
            position.section = section.number;
            position.solved = {equalC ? filter::PartKind::Resistor : filter::PartKind::Capacitor,
                               chain.response == filter::Response::HighPass ? scale / x : scale * x};
            position.common = {equalC ? filter::PartKind::Capacitor : filter::PartKind::Resistor, section.commonValue};
            chain.positions.push_back(position);
        }
    }
}

// An active Butterworth design in Hz, edge 1000 Hz, A = 1, unknowns
// x_i = 0.5 + 0.25 i and every section's common value the same: 10 nF or
// 10 kOhm. Tests that change the chain list its parts again.
inline ActiveResult activeDesign(char response, int order, char equalValueKind) {
    ActiveResult design;
    DesignState& state = design.state;
    state.filterKind = filter::FilterKind::Active;
    state.approximation = filter::Approximation::Butterworth;
    state.response = responseOf(response);
    state.responseName = responseNameOf(response);
    state.frequencyUnit = "Hz";
    state.edgeEntry = {response == 'D' ? 1000.0 : 500.0, response == 'D' ? 2000.0 : 1000.0};
    filter::SallenKeyChain& chain = design.chain;
    chain.response = state.response;
    chain.equal = equalValueKind == 'C' ? filter::EqualParts::Capacitors : filter::EqualParts::Resistors;
    chain.gain = 1;
    chain.edgeHz = 1000;
    chain.normalizedValue.assign(order + 1, 0);
    for (int i = 1; i <= order; ++i) chain.normalizedValue[i] = 0.5 + 0.25 * i;
    const double common = equalValueKind == 'C' ? 10e-9 : 10e3;
    for (int first = 1, number = 1; first <= order; ++number) {
        const int sectionOrder = order - first == 2 ? 3 : 2;
        chain.sections.push_back({number, sectionOrder, first, common});
        first += sectionOrder;
    }
    listParts(chain);
    return design;
}

// The texts drawn since the graphics screen was cleared, in UTF-8.
struct ScreenText {
    int x, y;
    std::string text;
    bool operator==(const ScreenText&) const = default;
};

inline std::vector<ScreenText> screenTexts(const platform::GraphicsAdapter& graphics) {
    std::vector<ScreenText> texts;
    for (const auto& drawn : graphics.texts()) texts.push_back({drawn.x, drawn.y, platform::fromPc(drawn.text)});
    return texts;
}

// The listing lines: "L1 =   7.951 mH" and the like.
inline std::vector<ScreenText> listingTexts(const platform::GraphicsAdapter& graphics) {
    std::vector<ScreenText> listing;
    for (const auto& text : screenTexts(graphics))
        if (text.text.size() > 4 && std::string("LCR").find(text.text[0]) != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(text.text[1])) && text.text.find(" = ") != std::string::npos)
            listing.push_back(text);
    return listing;
}

inline void PrintTo(const ScreenText& text, std::ostream* out) {
    *out << "(" << text.x << ", " << text.y << ") \"" << text.text << "\"";
}

}  // namespace varnel::testing
