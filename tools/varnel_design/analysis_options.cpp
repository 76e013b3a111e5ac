#include "tools/varnel_design/analysis_options.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "record/choice_names.h"
#include "record/design_request.h"
#include "varnel/filter/analysis/processors.h"
#include "tools/varnel_design/keyed_list.h"
#include "tools/varnel_design/quantity.h"

namespace varnel::tools {
namespace {

constexpr const char* kToleranceExample = "L=5%,C=5%,R=1%";

template <class Number>
std::optional<Number> wholeNumber(const std::string& text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// The problem of the analyses' numbers as the request checks them, in the
// words of the option; `typed` is the text at fault.
std::string problemText(const record::InputProblem& problem, const char* example, const std::string& typed) {
    const bool list = problem.field == record::InputField::Tolerances;
    return std::string(record::fieldSpellingOf(problem.field).option) + (list ? ": allowed are " : ": allowed is ") +
           problem.allowed + example + ", not '" + typed + "'";
}

// An attenuation limit as entered, -100 < DB < 0; text that is no number is
// no limit at all (NaN), which the check refuses.
std::variant<std::optional<double>, std::string> limitOf(const std::string& text, record::InputField field) {
    if (text.empty()) return std::optional<double>();
    const double db = parseQuantity(text, kDecibel).value_or(std::numeric_limits<double>::quiet_NaN());
    record::AnalysisChoices asked;
    (field == record::InputField::CheckPassLoss ? asked.checkPassDb : asked.checkStopDb) = db;
    if (const auto problem = record::checkAnalysis(asked)) return problemText(*problem, ", such as -0.5", text);
    return std::optional<double>(db);
}

// One "L=5%" of the list into the tolerances; an empty text when it is good.
std::string readTolerance(const std::string& item, filter::Tolerances& tolerances, std::string& seen) {
    const auto equals = item.find('=');
    const std::string kind = lowered(item.substr(0, equals));
    std::string value = equals == std::string::npos ? "" : item.substr(equals + 1);
    if (!value.empty() && value.back() == '%') value.pop_back();
    // A kind other than L, C or R has no percentage at all (NaN), which the check refuses.
    const bool known = kind.size() == 1 && std::string("lcr").find(kind) != std::string::npos;
    const double percent = known ? parseQuantity(value, kNoUnit).value_or(std::numeric_limits<double>::quiet_NaN())
                                 : std::numeric_limits<double>::quiet_NaN();
    record::AnalysisChoices asked;
    asked.tolerances = filter::Tolerances{percent, 0, 0};
    if (const auto problem = record::checkAnalysis(asked))
        return problemText(*problem, (std::string(", such as ") + kToleranceExample).c_str(), item);
    if (seen.find(kind) != std::string::npos) return "--tolerance: " + kind + " is given twice";
    seen += kind;
    double& slot = kind == "l" ? tolerances.inductorPercent
                               : (kind == "c" ? tolerances.capacitorPercent : tolerances.resistorPercent);
    slot = percent;
    return {};
}

std::variant<ToleranceRequest, std::string> toleranceOf(const AnalysisTexts& texts) {
    ToleranceRequest request;
    std::string seen;
    std::size_t start = 0;
    while (start <= texts.tolerance.size()) {
        const auto comma = std::min(texts.tolerance.find(',', start), texts.tolerance.size());
        const std::string item = texts.tolerance.substr(start, comma - start);
        const std::string problem = readTolerance(item, request.tolerances, seen);
        if (!problem.empty()) return problem;
        start = comma + 1;
    }
    if (!texts.trials.empty()) {
        // A text that is no whole number, or beyond long long, is as far out as 0.
        record::AnalysisChoices asked;
        asked.trials = wholeNumber<long long>(texts.trials).value_or(0);
        if (const auto problem = record::checkAnalysis(asked)) return problemText(*problem, "", texts.trials);
        request.trials = static_cast<int>(*asked.trials);
    }
    if (!texts.distribution.empty()) {
        const auto distribution = record::choiceTyped<filter::Distribution>(texts.distribution);
        if (!distribution)
            return "--distribution: allowed are " + record::typedNames<filter::Distribution>() + ", not '" +
                   texts.distribution + "'";
        request.distribution = *distribution;
    }
    if (!texts.seed.empty()) {
        const auto seed = wholeNumber<std::uint64_t>(texts.seed);
        if (!seed) return "--seed: allowed is a whole number 0..18446744073709551615, not '" + texts.seed + "'";
        request.seed = *seed;
    }
    return request;
}

// The first of --trials, --distribution and --seed given, for the message
// that they need --tolerance.
std::string runOptionWithoutTolerance(const AnalysisTexts& texts) {
    if (!texts.trials.empty()) return "--trials";
    if (!texts.distribution.empty()) return "--distribution";
    if (!texts.seed.empty()) return "--seed";
    return {};
}

std::string plotProblem(const std::string& path, const std::vector<OutputRequest>& outputs,
                        const std::vector<std::filesystem::path>& earlierPlots) {
    const std::string extension = lowered(std::filesystem::path(path).extension().string());
    if (extension != ".png" && extension != ".svg" && extension != ".pdf")
        return "--plot: allowed is a file ending in .png, .svg or .pdf, not '" + path + "'";
    const auto absolute = outputIdentity(path);
    for (const auto& output : outputs)
        if (!output.toStandardOutput() && outputIdentity(output.path) == absolute)
            return "--plot: " + path + " is already the file of " + output.option;
    for (const auto& plot : earlierPlots)
        if (std::filesystem::absolute(plot).lexically_normal() == absolute)
            return "--plot: " + path + " is given twice";
    return {};
}

std::string touchstoneProblem(const std::string& path, const std::vector<OutputRequest>& outputs,
                              const std::vector<std::filesystem::path>& plots) {
    if (lowered(std::filesystem::path(path).extension().string()) != ".s2p")
        return "--touchstone: allowed is a file ending in .s2p, not '" + path + "'";
    const auto absolute = std::filesystem::absolute(path).lexically_normal();
    for (const auto& plot : plots)
        if (std::filesystem::absolute(plot).lexically_normal() == absolute)
            return "--touchstone: " + path + " is already the file of --plot";
    for (const auto& output : outputs)
        if (!output.toStandardOutput() && std::filesystem::absolute(output.path).lexically_normal() == absolute)
            return "--touchstone: " + path + " is already the file of " + output.option;
    return {};
}

constexpr const char* kQualityExample = "L=80,C=500";
constexpr const char* kSeriesResistanceExample = "L=2.5,C=50m";

// "L=80,C=500": constant Q; with "@FREQ" at the end the loss resistances
// fixed to give those Q at FREQ.
std::string readQuality(const std::string& text, filter::PartQuality& quality) {
    const std::string problem = std::string("--q: allowed are L and C with 0 < Q <= 1000000 and an optional @FREQ, "
                                            "such as ") + kQualityExample + " or " + kQualityExample +
                                "@10k, not '" + text + "'";
    std::string list = text;
    if (const auto at = text.find('@'); at != std::string::npos) {
        const auto hz = parseQuantity(text.substr(at + 1), kHertz);
        if (!hz || *hz <= 0) return problem;
        quality.fixedAtHz = *hz;
        list = text.substr(0, at);
    }
    return readPerKind(list, "--q", [&](const std::string& kind, const std::string& value) {
        const auto q = parseQuantity(value, kNoUnit);
        if ((kind != "l" && kind != "c") || !q || *q <= 0 || *q > 1e6) return problem;
        (kind == "l" ? quality.inductorQ : quality.capacitorQ) = *q;
        return std::string();
    });
}

// "L=2.5,C=50m": fixed series resistances in ohms.
std::string readSeriesResistance(const std::string& text, filter::PartQuality& quality) {
    return readPerKind(text, "--esr", [&](const std::string& kind, const std::string& value) {
        const auto ohm = parseQuantity(value, kOhm);
        if ((kind != "l" && kind != "c") || !ohm || *ohm < 0 || *ohm > 1e9)
            return std::string("--esr: allowed are L and C with a resistance 0 <= R <= 1G, such as ") +
                   kSeriesResistanceExample + ", not '" + text + "'";
        (kind == "l" ? quality.inductorSeriesOhm : quality.capacitorSeriesOhm) = *ohm;
        return std::string();
    });
}

std::variant<std::optional<filter::PartQuality>, std::string> qualityOf(const AnalysisTexts& texts) {
    if (texts.quality.empty() && texts.seriesResistance.empty()) return std::optional<filter::PartQuality>();
    filter::PartQuality quality;
    if (!texts.quality.empty())
        if (const std::string problem = readQuality(texts.quality, quality); !problem.empty()) return problem;
    if (!texts.seriesResistance.empty())
        if (const std::string problem = readSeriesResistance(texts.seriesResistance, quality); !problem.empty())
            return problem;
    return std::optional<filter::PartQuality>(quality);
}

std::variant<PlotPaper, std::string> paperOf(const AnalysisTexts& texts) {
    if (texts.paper.empty()) return PlotPaper::A4;
    auto isPdf = [](const std::string& plot) {
        return lowered(std::filesystem::path(plot).extension().string()) == ".pdf";
    };
    const bool pdf = std::any_of(texts.plots.begin(), texts.plots.end(), isPdf) ||
                     std::any_of(texts.timePlots.begin(), texts.timePlots.end(), isPdf) ||
                     std::any_of(texts.portPlots.begin(), texts.portPlots.end(), isPdf);
    if (!pdf && texts.sheet.empty()) return std::string("--paper: only with a --plot FILE.pdf or --sheet");
    const std::string name = lowered(texts.paper);
    if (name != "a4" && name != "letter") return "--paper: allowed are a4|letter, not '" + texts.paper + "'";
    return name == "a4" ? PlotPaper::A4 : PlotPaper::Letter;
}

// --threads, else VARNEL_THREADS, else 0 for every processor available.
std::variant<int, std::string> threadsOf(const AnalysisTexts& texts) {
    if (texts.threads.empty()) {
        try {
            return filter::threadsFromEnvironment();
        } catch (const std::invalid_argument& problem) {
            return std::string(problem.what());
        }
    }
    if (const auto count = filter::threadCountOf(texts.threads)) return *count;
    return "--threads: allowed is a whole number 1.." + std::to_string(filter::kMostThreads) + ", not '" +
           texts.threads + "'";
}

}  // namespace

constexpr std::array<std::string_view, 1> kSecond{"s"};

void declareAnalysisOptions(CLI::App& app, AnalysisTexts& texts) {
    const char* group = "Analysis (the scheme check and what is asked for go into the report and the record)";
    app.add_option("--plot", texts.plots,
                   "the attenuation against the tolerance scheme, the pass band in detail and the group delay: "
                   "a PNG of 1200x900 px, an SVG of 1200x900 pt or a PDF page (see --paper), by the extension "
                   ".png, .svg or .pdf; may be given more than once")
        ->type_name("FILE")->allow_extra_args(false)->group(group);
    app.add_option("--plot-time", texts.timePlots,
                   "the step and impulse response of a ladder, Sallen-Key chain or active cascade (exact and "
                   "standard values; a cascade with the op-amps of its --gbw) with the step's "
                   "overshoot, rise, delay and settling, which the report and the record then give; .png, .svg "
                   "or .pdf as --plot; may be given more than once")
        ->type_name("FILE")->allow_extra_args(false)->group(group);
    app.add_option("--plot-ports", texts.portPlots,
                   "the return loss and input impedance of a ladder (its built values) over frequency; the report "
                   "then gives the worst pass-band return loss and VSWR, the record them over frequency; .png, "
                   ".svg or .pdf as --plot; may be given more than once")
        ->type_name("FILE")->allow_extra_args(false)->group(group);
    app.add_option("--sheet", texts.sheet,
                   "the design sheet, a PDF of two landscape pages (see --paper): the title, the schematic with "
                   "every value, the parts list, the report with the check and the analyses asked for, and the plot")
        ->type_name("FILE.pdf")->group(group);
    app.add_option("--paper", texts.paper, "the landscape page of a PDF plot or of the sheet (default a4)")
        ->type_name("a4|letter")->group(group);
    app.add_option("--series", texts.series,
                   "every part to the nearest standard value of the IEC 60063 series, or each kind to its own "
                   "(R=E96,C=E12; a kind left out stays exact); the scheme checked again with them (--spice, "
                   "--parts, --plot and --tolerance then take them)")
        ->type_name("E6..E192|L=E..,C=E..,R=E..")->group(group);
    app.add_flag("--fit", texts.fit,
                 "with --series: the standard values around the exact ones with the best margin against the "
                 "scheme instead of nearest rounding, reported beside it (the outputs then take them)")
        ->group(group);
    app.add_option("--fit-seconds", texts.fitSeconds,
                   "the time the fit may take, 0.1..3600 s (default 10); past it, or at Ctrl-C, the best set found "
                   "so far is taken and reported as such")
        ->type_name("S")->group(group);
    app.add_option("--check-pass-db", texts.checkPassDb,
                   "pass-band limit to check against, -100 < DB < 0 (default --pass-db)")
        ->type_name("DB")->group(group);
    app.add_option("--check-stop-db", texts.checkStopDb,
                   "stop-band limit to check against, -100 < DB < 0 (default --stop-db)")
        ->type_name("DB")->group(group);
    app.add_option("--tolerance", texts.tolerance,
                   std::string("tolerances in percent of L, C and R for a Monte Carlo yield run, such as ") +
                       kToleranceExample + " (a kind left out does not vary)")
        ->type_name("L=P%,C=P%,R=P%")->group(group);
    app.add_option("--trials", texts.trials, "trials of the yield run, 1..10000000 (default 1000)")
        ->type_name("N")->group(group);
    app.add_option("--distribution", texts.distribution,
                   "parts evenly within the tolerance, or normal with 3 sigma = tolerance (default uniform)")
        ->type_name(record::typedNames<filter::Distribution>())->group(group);
    app.add_option("--q", texts.quality,
                   std::string("quality factors of the ladder's inductors and capacitors, such as ") +
                       kQualityExample +
                       ": constant at every frequency (Z = j w L + w L / QL, Y = j w C + w C / QC, the constant "
                       "loss-tangent model); with @FREQ a fixed series R in every L and a parallel R across every "
                       "C that give those Q at FREQ. The check, report, plot, yield, Touchstone file and netlist "
                       "take them besides the lossless response; an active cascade takes C= only")
        ->type_name("L=Q,C=Q[@FREQ]")->group(group);
    app.add_option("--esr", texts.seriesResistance,
                   std::string("fixed resistances in ohms in series with every inductor (its winding) and every "
                               "capacitor (its ESR), such as ") +
                       kSeriesResistanceExample + "; alone or besides --q, taken wherever --q is")
        ->type_name("L=R,C=R")->group(group);
    app.add_option("--touchstone", texts.touchstone,
                   "the ladder's S-parameters (S11, S21, S12, S22 without Rin and Rout, lossy parts with --q or "
                   "--esr) over the plot's frequencies, Touchstone version 1")
        ->type_name("FILE.s2p")->group(group);
    app.add_option("--ref-ohm", texts.referenceOhm,
                   "reference resistance of both Touchstone ports (default Rin)")
        ->type_name("R")->group(group);
    app.add_option("--seed", texts.seed, "seed of the trials; the same seed gives the same run (default 1)")
        ->type_name("S")->group(group);
    app.add_option("--threads", texts.threads,
                   "workers of the fit and the yield run, 1..1024; the results are the same whatever their "
                   "number (default VARNEL_THREADS, else every processor this process may run on)")
        ->type_name("N")->group(group);
    declareNoiseOptions(app, texts.noise, group);
}

std::variant<AnalysisRequest, std::string> analysisOf(const AnalysisTexts& texts,
                                                      const std::vector<OutputRequest>& outputs) {
    AnalysisRequest request;
    for (const auto& plot : texts.plots) {
        if (const std::string problem = plotProblem(plot, outputs, request.plots); !problem.empty()) return problem;
        request.plots.push_back(plot);
    }
    for (const auto& plot : texts.timePlots) {
        std::vector<std::filesystem::path> earlier = request.plots;
        earlier.insert(earlier.end(), request.timePlots.begin(), request.timePlots.end());
        if (std::string problem = plotProblem(plot, outputs, earlier); !problem.empty())
            return "--plot-time" + problem.substr(std::string("--plot").size());
        request.timePlots.push_back(plot);
    }
    for (const auto& plot : texts.portPlots) {
        std::vector<std::filesystem::path> earlier = request.plots;
        earlier.insert(earlier.end(), request.timePlots.begin(), request.timePlots.end());
        earlier.insert(earlier.end(), request.portPlots.begin(), request.portPlots.end());
        if (std::string problem = plotProblem(plot, outputs, earlier); !problem.empty())
            return "--plot-ports" + problem.substr(std::string("--plot").size());
        request.portPlots.push_back(plot);
    }
    if (!texts.sheet.empty()) {
        if (lowered(std::filesystem::path(texts.sheet).extension().string()) != ".pdf")
            return "--sheet: allowed is a file ending in .pdf, not '" + texts.sheet + "'";
        std::vector<std::filesystem::path> earlier = request.plots;
        earlier.insert(earlier.end(), request.timePlots.begin(), request.timePlots.end());
        earlier.insert(earlier.end(), request.portPlots.begin(), request.portPlots.end());
        if (const std::string problem = plotProblem(texts.sheet, outputs, earlier); !problem.empty())
            return "--sheet" + problem.substr(problem.find(':'));
        request.sheet = texts.sheet;
    }
    auto paper = paperOf(texts);
    if (const auto* problem = std::get_if<std::string>(&paper)) return *problem;
    request.paper = std::get<PlotPaper>(paper);
    if (!texts.series.empty()) {
        request.series = filter::parseSeriesByKind(texts.series);
        if (!request.series)
            return "--series: allowed are E6|E12|E24|E48|E96|E192, for every part or per kind such as R=E96,C=E12, "
                   "not '" + texts.series + "'";
    }
    if (texts.fit && !request.series) return "--fit: only with --series";
    request.fit = texts.fit;
    if (!texts.fitSeconds.empty()) {
        if (!texts.fit) return "--fit-seconds: only with --fit";
        const auto seconds = parseQuantity(texts.fitSeconds, kSecond);
        if (!seconds || !(*seconds >= 0.1 && *seconds <= 3600))
            return "--fit-seconds: allowed is a time 0.1 <= S <= 3600, such as 10, not '" + texts.fitSeconds + "'";
        request.fitSeconds = *seconds;
    }
    for (auto [text, field, slot] :
         {std::tuple{&texts.checkPassDb, record::InputField::CheckPassLoss, &request.checkPassDb},
          std::tuple{&texts.checkStopDb, record::InputField::CheckStopLoss, &request.checkStopDb}}) {
        auto limit = limitOf(*text, field);
        if (const auto* problem = std::get_if<std::string>(&limit)) return *problem;
        *slot = std::get<std::optional<double>>(limit);
    }
    // Each limit is in range by now: what is left is their order.
    if (record::checkAnalysis({request.checkPassDb, request.checkStopDb, {}, {}}))
        return "--check-stop-db: allowed is a loss below --check-pass-db (" + texts.checkPassDb + ")";
    if (!texts.touchstone.empty()) {
        if (const std::string problem = touchstoneProblem(texts.touchstone, outputs, request.plots); !problem.empty())
            return problem;
        request.touchstone = texts.touchstone;
    }
    if (!texts.referenceOhm.empty()) {
        if (texts.touchstone.empty()) return "--ref-ohm: only with --touchstone";
        const auto ohm = parseQuantity(texts.referenceOhm, kOhm);
        if (!ohm || *ohm <= 0 || *ohm > 1e9)
            return "--ref-ohm: allowed is a resistance 0 < R <= 1G, such as 50, not '" + texts.referenceOhm + "'";
        request.referenceOhm = *ohm;
    }
    auto threads = threadsOf(texts);
    if (const auto* problem = std::get_if<std::string>(&threads)) return *problem;
    request.threads = std::get<int>(threads);
    auto quality = qualityOf(texts);
    if (const auto* problem = std::get_if<std::string>(&quality)) return *problem;
    request.quality = std::get<std::optional<filter::PartQuality>>(quality);
    auto noise = noiseOf(texts.noise);
    if (const auto* problem = std::get_if<std::string>(&noise)) return *problem;
    request.noise = std::get<std::optional<NoiseRequest>>(noise);
    if (texts.tolerance.empty()) {
        if (const std::string option = runOptionWithoutTolerance(texts); !option.empty())
            return option + ": only with --tolerance";
        return request;
    }
    auto tolerance = toleranceOf(texts);
    if (const auto* problem = std::get_if<std::string>(&tolerance)) return *problem;
    request.tolerance = std::get<ToleranceRequest>(tolerance);
    return request;
}

std::string cascadeQualityProblem(const AnalysisRequest& request) {
    if (!request.quality) return {};
    if (request.quality->inductorQ) return "--q: an active cascade has no inductors; only C=Q";
    if (request.quality->inductorSeriesOhm > 0) return "--esr: an active cascade has no inductors; only C=R";
    return {};
}

}  // namespace varnel::tools
