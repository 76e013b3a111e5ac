#include "tools/varnel_design/port_outputs.h"

#include <cstdio>

#include "varnel/filter/analysis/response.h"
#include "tools/varnel_design/element_text.h"
#include "tools/varnel_design/plot_axis.h"

namespace varnel::tools {

std::optional<LadderPorts> portsOf(const filter::Design& design, const DesignAnalysis& analysis) {
    const filter::Design& built = builtDesign(design, analysis);
    const auto* ladder = std::get_if<filter::Ladder>(&built.result);
    if (!ladder) return std::nullopt;
    const filter::SchemeCheck& check =
        analysis.fitted ? analysis.fitted->check : analysis.standard ? analysis.standard->check : analysis.exact;
    const FrequencyWindow window = edgeWindow(design.requirements);
    const auto hz = filter::logSpacedHz(window.fromHz, window.toHz, 401);
    LadderPorts ports{"Ports of the ladder of order " + std::to_string(design.order) + " (" +
                          (analysis.fitted ? "fitted" : analysis.standard ? "nearest" : "exact") + " values)",
                      design.requirements, filter::portResponse(filter::withLosses(*ladder, design.requirements, {}), hz),
                      filter::worstPassReturnLoss(*ladder, design.requirements, check)};
    return ports;
}

std::string portReport(const LadderPorts& ports) {
    char line[200];
    const auto& worst = ports.worstPass;
    std::snprintf(line, sizeof line, "  worst pass-band return loss %.4f dB at %s, VSWR %.4f\n", worst.returnLossDb,
                  engineering(worst.frequencyHz, "Hz", 6).c_str(), worst.vswr);
    char impedance[120];
    std::snprintf(impedance, sizeof impedance, "  input impedance there %.6g %+.6g j \u03a9\n", worst.inputOhm.real(),
                  worst.inputOhm.imag());
    return "Ports of the " + ports.title.substr(ports.title.find("ladder")) + ":\n" + line + impedance;
}

nlohmann::json portRecord(const LadderPorts& ports) {
    nlohmann::json record{{"worstPassReturnLossDb", ports.worstPass.returnLossDb},
                          {"worstPassHz", ports.worstPass.frequencyHz},
                          {"worstPassVswr", ports.worstPass.vswr}};
    auto& hz = record["frequenciesHz"] = nlohmann::json::array();
    auto& loss = record["returnLossDb"] = nlohmann::json::array();
    auto& vswr = record["vswr"] = nlohmann::json::array();
    auto& real = record["inputOhmReal"] = nlohmann::json::array();
    auto& imag = record["inputOhmImag"] = nlohmann::json::array();
    for (const auto& point : ports.points) {
        hz.push_back(point.frequencyHz);
        // JSON has no infinity: a perfect match is given as null.
        loss.push_back(std::isfinite(point.returnLossDb) ? nlohmann::json(point.returnLossDb) : nlohmann::json());
        vswr.push_back(std::isfinite(point.vswr) ? nlohmann::json(point.vswr) : nlohmann::json());
        real.push_back(point.inputOhm.real());
        imag.push_back(point.inputOhm.imag());
    }
    return record;
}

}  // namespace varnel::tools
