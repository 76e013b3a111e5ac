/*
 * Runs the console dialog of an active design. The user picks equal capacitors or equal resistors,
 * types the common value of each section from the last to the first, and types the op-amp
 * amplification. The typed values are converted to farad or ohm. ActiveDesign passes these
 * options, with the pass's requirements, estimate and order, to filter::designActiveChain. A
 * SallenKeyChain outcome records the shown design and opens the result screen. A NoSolution
 * outcome opens a screen where Proceed returns and Quit ends the program.
 */
#include "designer/active/active_dialog.h"

#include <array>
#include <string>

#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/result_screens.h"
#include "designer/pictures/record_store.h"

namespace varnel {
namespace {

// Callers write "1st" themselves and pass only part numbers of 2 or more, so only 2 and 3 get
// their own suffix and every other number gets "th".
std::string ordinalEnding(int number) {
    if (number == 2) return "nd";
    if (number == 3) return "rd";
    return "th";
}

void explainSections(Pc& pc, int sections) {
    const std::string count = std::to_string(sections);
    writeText(pc, "\n\r\n The filter will be split into " + count + " parts, i.e. it will contain " + count +
                      " op. amps.");
    pc.console.lineBreak();
    writeText(pc, " The parts are numbered  i n   d i r e c t i o n  of signal.");
    pc.console.lineBreak();
}

// Shows an accepted value over the typed text.
void echoValue(Pc& pc, double value, const std::string& unit) {
    writeText(pc, formatFixed(value, 7, 3) + " " + unit + "; ");
}

// The common values are asked against the signal, from the last section to
// the first; the values of later sections must exceed 0.0009.
std::array<double, 3> askSectionValues(Pc& pc, DesignState& state, int sections, bool resistors,
                                       const std::string& perPart) {
    pc.console.deleteLine();
    writeText(pc, "\n\r choose" + perPart + "equal-value  ");
    const std::string unit = resistors ? state.resistanceUnit : state.capacitanceUnit;
    writeText(pc, (resistors ? "resistors R [" : "capacitors C [") + unit + "] : ");
    std::array<double, 3> typed{};
    if (sections >= 2) {
        pc.console.lineBreak();
        // Parts are asked from the highest number down to 2. Each answer is stored at index k - 1,
        // so typed[0] is always part 1.
        for (int k = sections; k >= 2; --k) {
            writeText(pc, "  " + std::to_string(k) + ordinalEnding(k) + " part: ");
            typed[k - 1] = readReal(pc, state.anchor, 0.0009, 10000);
            echoValue(pc, typed[k - 1], unit);
        }
        writeText(pc, " 1st part: ");
    }
    typed[0] = readReal(pc, state.anchor, 0, 10000);
    echoValue(pc, typed[0], unit);
    // With fewer than three sections the unused slots copy part 1. For sections = 1, typed[1] and
    // typed[2] both equal typed[0].
    for (int k = sections; k < 3; ++k) typed[k] = typed[0];
    return typed;
}

filter::ActiveOptions askActiveOptions(Pc& pc, DesignState& state, int sections) {
    pc.console.gotoXY(1, 3);
    const bool split = sections >= 2;
    if (split) explainSections(pc, sections);
    writeText(pc, std::string("\n\r Do you want equal-value C or R") + (split ? " in every part" : "") + " ?");
    filter::ActiveOptions options;
    // Any answer other than 'R' selects equal capacitors.
    const bool resistors = chooseKey(pc, 'C', 'R', 'R', 'R') == 'R';
    options.equal = resistors ? filter::EqualParts::Resistors : filter::EqualParts::Capacitors;
    const std::array<double, 3> typed = askSectionValues(pc, state, sections, resistors, split ? " for every part " : " ");
    // The capacitance unit decides the unit pair even when resistors are chosen.
    for (int k = 0; k < 3; ++k) options.sectionValue[k] = partValueInBaseUnits(typed[k], options.equal, state.capacitanceUnit);
    writeText(pc, "\n\r\n choose amplification of op. amps : ");
    options.gain = readReal(pc, state.anchor, 0, 10000);
    return options;
}

void showNoSolution(Pc& pc, DesignState& state, const filter::NoSolution& failure) {
    // Only a singular Jacobian writes its extra line on screen 'A' before the common no-solution
    // screen.
    if (failure.reason == filter::NoSolutionReason::SingularJacobian) {
        switchScreen(pc, state, 'A');
        writeText(pc, "Jacobian is singulary.");
        pc.console.lineBreak();
    }
    pc.console.clearScreen();
    writeHighlighted(pc, 16, 10, "  N o  s o l u t i o n  for chosen values. ");
    writeTextAt(pc, 11, 13, "( Try to change amplification or values of elements. )");
    writeTextAt(pc, 30, 24, "Proceed / Quit");
    char key;
    // Keys other than P and Q are ignored until one of them arrives.
    do key = readKeyUpper(pc);
    while (key != 'P' && key != 'Q');
    if (key == 'Q') {
        pc.console.clearScreen();
        pc.end(0);
    }
}

}  // namespace

Real partValueInBaseUnits(Real typedValue, filter::EqualParts equal, const std::string& capacitanceUnit) {
    // Resistors are typed in MOhm and capacitors in uF. "nF" switches to kOhm and nF. For example,
    // 4.7 typed for resistors with "nF" gives 4.7e6 / 1000 = 4700 ohm, and 10 typed for capacitors
    // with "nF" gives 1e-8 F.
    Real value = typedValue * (equal == filter::EqualParts::Resistors ? 1e6 : 1e-6);
    if (capacitanceUnit == "nF") value /= 1000;
    return value;
}

bool ActiveDesign(Pc& pc, DesignState& state, const DesignPass& pass) {
    const filter::ActiveOptions options = askActiveOptions(pc, state, filter::sectionCountOf(pass.order));
    pc.console.clearScreen();
    writeTextAt(pc, 18, 13, "* algebraic equations are solving *");
    const filter::ActiveOutcome outcome =
        filter::designActiveChain(pass.requirements, pass.estimate, pass.order, options);
    if (const auto* chain = std::get_if<filter::SallenKeyChain>(&outcome)) {
        // The shown design is recorded only for a solved chain, before its result screen opens.
        state.shownDesign = record::shownDesign(state, pass, options);
        ShowActiveResult(pc, state, *chain);
        return true;
    }
    showNoSolution(pc, state, std::get<filter::NoSolution>(outcome));
    return false;
}

}  // namespace varnel
