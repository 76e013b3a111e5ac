#include "web/design_request.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "record/record_reader.h"
#include "tools/varnel_design/options.h"

namespace varnel::web {
namespace {

// varnel-design's options that name no file: the requirements, the filter's
// choices and the analyses. Outputs, --from and --plot are the program's
// business; a request names no path.
constexpr std::array<std::string_view, 28> kOptions{
    "filter",   "approximation", "response", "pass-db",    "stop-db",       "edges",         "order",
    "source",   "ladder",        "equal",    "value",      "section-values", "gain",         "topology",
    "gbw",      "slew",          "cap-series", "series",   "fit",           "check-pass-db", "check-stop-db",
    "tolerance", "trials",       "distribution", "q",      "esr",           "seed",
    "ref-ohm"};

// "--edges: ..." -> "edges".
std::string fieldOf(const std::string& line) {
    if (!line.starts_with("--")) return {};
    const auto end = line.find_first_of(": ");
    return line.substr(2, end == std::string::npos ? std::string::npos : end - 2);
}

std::variant<DesignRequest, Refusal> fromOptions(const nlohmann::json& options) {
    if (!options.is_object()) return Refusal{"options: give an object of option names and texts", "options"};
    std::vector<std::string> arguments{"varnel-design"};
    for (const auto& [name, value] : options.items()) {
        if (std::find(kOptions.begin(), kOptions.end(), name) == kOptions.end())
            return Refusal{"--" + name.substr(0, 60) + ": not an option a design request takes", name.substr(0, 60)};
        if (name == "fit") {
            if (!value.is_boolean()) return Refusal{"--fit: true or false", name};
            if (value.get<bool>()) arguments.push_back("--fit");
            continue;
        }
        if (!value.is_string()) return Refusal{"--" + name + ": give the option's text, as on the command line", name};
        const std::string text = value.get<std::string>();
        if (text.empty()) continue;  // a field left empty takes the default
        if (text.size() > 200) return Refusal{"--" + name + ": longer than 200 characters", name};
        arguments.push_back("--" + name);
        arguments.push_back(text);
        // The reference of the Touchstone download, read as --touchstone's
        // companion; no file is written.
        if (name == "ref-ohm") arguments.insert(arguments.end(), {"--touchstone", "design.s2p"});
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    auto parsed = tools::parseCommandLine(static_cast<int>(arguments.size()), argv.data());
    if (const auto* end = std::get_if<tools::EarlyEnd>(&parsed)) {
        std::string text = end->text;
        while (!text.empty() && text.back() == '\n') text.pop_back();
        if (text.starts_with("--touchstone")) text = "--ref-ohm" + text.substr(12);
        return Refusal{text, fieldOf(text)};
    }
    auto request = std::get<tools::Request>(std::move(parsed));
    request.analysis.touchstone.reset();
    return DesignRequest{std::move(request), std::nullopt};
}

// As --from reads a record.
std::variant<DesignRequest, Refusal> fromRecord(const nlohmann::json& json) {
    auto design = record::designOfRecord(json);
    if (const auto* problem = std::get_if<record::RecordProblem>(&design)) return Refusal{problem->reason, "record"};
    DesignRequest request;
    auto& recorded = std::get<record::RecordedDesign>(design);
    if (auto* cascade = std::get_if<record::CascadeResult>(&recorded)) request.recordedCascade = std::move(*cascade);
    else request.request.inputs = std::get<record::DesignInputs>(std::move(recorded));
    return request;
}

}  // namespace

std::variant<DesignRequest, Refusal> designRequestOf(const nlohmann::json& body) {
    if (!body.is_object()) return Refusal{"the request is a JSON object", ""};
    for (const auto& [name, value] : body.items())
        if (name != "options" && name != "record")
            return Refusal{name.substr(0, 60) + ": no such field; a request has options or record", name.substr(0, 60)};
    if (body.contains("options") == body.contains("record"))
        return Refusal{"give either options or record", ""};
    return body.contains("options") ? fromOptions(body["options"]) : fromRecord(body["record"]);
}

}  // namespace varnel::web
