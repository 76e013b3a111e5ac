#pragma once
// Finished designs as the dialogs leave them in the design record, and a PC
// whose graphics has been opened, for drawing the result screens.

#include <cctype>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "designer/approximation/prototype_values.h"
#include "designer/flow/design_state.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/passive/load_adaptation.h"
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

inline std::string responseNameOf(ResponseType response) {
    switch (response) {
        case 'H':
            return "high-pass";
        case 'P':
            return "band-pass";
        case 'Z':
            return "band-rejct";
        default:
            return "low-pass";
    }
}

// A Chebyshev ladder with 1 dB ripple between 600 ohm, in kHz: pass-band edge
// 10 (low-pass f1, high-pass f2); band-pass 8, 9, 11, 12.375 and band-reject
// 8, 9, 11, 12.375, both geometrically symmetric about 99 kHz squared.
inline DesignState passiveDesign(ResponseType response, char configuration, int order) {
    DesignState state;
    state.filterKind = 'P';
    state.approximation = 'C';
    state.responseType = response;
    state.responseName = responseNameOf(response);
    state.frequencyUnit = "kHz";
    state.order = order;
    state.passAttenuation = std::pow(10.0, 0.1);
    state.f1 = 8;
    state.f2 = 9;
    state.f3 = 11;
    state.f4 = 12.375;
    if (response == 'D' || response == 'H') {
        state.f1 = response == 'D' ? 10 : 5;
        state.f2 = response == 'D' ? 20 : 10;
        state.edgeFrequency = 10;
    }
    state.centreFrequencySquared = 99;
    state.bandwidth = response == 'P' ? state.f3 - state.f2 : state.f4 - state.f1;
    state.passive.sourceImpedance = 600;
    state.passive.configuration = configuration;
    ChebyshevPrototype(state);
    DeriveLoadAndAdapt(state);
    return state;
}

// An active design with its solved normalised values; every section's common
// value the same unless the test changes valueRatio.
inline DesignState activeDesign(ResponseType response, int order, char equalValueKind) {
    DesignState state;
    state.filterKind = 'A';
    state.approximation = 'B';
    state.responseType = response;
    state.responseName = responseNameOf(response);
    state.frequencyUnit = "Hz";
    state.order = order;
    state.f1 = response == 'D' ? 1000 : 500;
    state.f2 = response == 'D' ? 2000 : 1000;
    state.edgeFrequency = 1000;
    state.active.equalValueKind = equalValueKind;
    state.active.equalValue = equalValueKind == 'C' ? 10e-9 : 10e3;
    state.active.valueRatio = {0, 1, 1, 1};
    state.active.amplification = 1;
    for (int i = 1; i <= order; ++i) state.solver.normalizedValue[i] = 0.5 + 0.25 * i;
    return state;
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
