#include "designer/active/active_dialog.h"

#include <string>

#include "designer/active/active_element_values.h"
#include "designer/active/active_solution.h"
#include "designer/graphics/graphics_mode.h"
#include "designer/graphics/result_screens.h"

namespace varnel {
namespace {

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

void askSectionValues(Pc& pc, DesignState& state, const std::string& perPart) {
    const int sections = state.sectionCount;
    auto& active = state.active;
    pc.console.deleteLine();
    writeText(pc, "\n\r choose" + perPart + "equal-value  ");
    const bool resistors = active.equalValueKind == 'R';
    const std::string unit = resistors ? state.resistanceUnit : state.capacitanceUnit;
    state.scratchText = unit;
    writeText(pc, (resistors ? "resistors R [" : "capacitors C [") + unit + "] : ");
    if (sections >= 2) {
        pc.console.lineBreak();
        for (int k = sections; k >= 2; --k) {
            writeText(pc, "  " + std::to_string(k) + ordinalEnding(k) + " part: ");
            active.valueRatio[k] = readReal(pc, state.anchor, 0.0009, 10000);
            echoValue(pc, active.valueRatio[k], unit);
        }
        writeText(pc, " 1st part: ");
    }
    const double firstValue = readReal(pc, state.anchor, 0, 10000);
    active.valueRatio[1] = firstValue;
    echoValue(pc, firstValue, unit);
    for (int k = 1; k <= sections; ++k) active.valueRatio[k] /= firstValue;
    active.equalValue = EqualValueInBaseUnits(firstValue, active.equalValueKind, state.capacitanceUnit);
}

void askAmplification(Pc& pc, DesignState& state) {
    writeText(pc, "\n\r\n choose amplification of op. amps : ");
    state.active.amplification = readReal(pc, state.anchor, 0, 10000);
}

void showNoSolution(Pc& pc, DesignState& state) {
    pc.console.clearScreen();
    writeHighlighted(pc, 16, 10, "  N o  s o l u t i o n  for chosen values. ");
    writeTextAt(pc, 11, 13, "( Try to change amplification or values of elements. )");
    writeTextAt(pc, 30, 24, "Proceed / Quit");
    char key;
    do key = readKeyUpper(pc);
    while (key != 'P' && key != 'Q');
    state.active.proceedAnswer = key;
    if (key == 'Q') {
        pc.console.clearScreen();
        pc.end(0);
    }
}

}  // namespace

void ActiveDesign(Pc& pc, DesignState& state) {
    pc.console.gotoXY(1, 3);
    const bool split = state.sectionCount >= 2;
    if (split) explainSections(pc, state.sectionCount);
    const std::string perPart = split ? " for every part " : " ";
    writeText(pc, std::string("\n\r Do you want equal-value C or R") + (split ? " in every part" : "") + " ?");
    state.active.equalValueKind = chooseKey(pc, 'C', 'R', 'R', 'R');
    askSectionValues(pc, state, perPart);
    askAmplification(pc, state);

    pc.console.clearScreen();
    writeTextAt(pc, 18, 13, "* algebraic equations are solving *");
    const SolveOutcome outcome = SolveActiveSections(state);
    if (outcome == SolveOutcome::Solved && ActiveElementsRealisable(state)) {
        ShowActiveResult(pc, state);
        return;
    }
    state.redesignPending = true;
    if (outcome == SolveOutcome::SingularJacobian) {
        switchScreen(pc, state, 'A');
        writeText(pc, "Jacobian is singulary.");
        pc.console.lineBreak();
    }
    showNoSolution(pc, state);
}

}  // namespace varnel
