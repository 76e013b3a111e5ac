// The analyses of a design: its response as NumPy arrays, the check against
// a scheme, standard values and the yield under part tolerances. Losses are
// positive dB where the filter attenuates, as in the library; the limits are
// entered like the requirements (negative dB), as varnel-design takes them.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

#include "varnel/filter/analysis.h"
#include "record/choice_names.h"
#include "record/design_request.h"
#include "varnel/filter/analysis/processors.h"
#include "python/bindings.h"
#include "python/interruptible.h"

namespace varnel::python {
namespace {

using namespace filter;
using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;


// The library's points are copied into the arrays a block at a time: the
// vector of a block is small enough for malloc to keep and hand out again,
// where the vector of a whole long response went back to the system and
// came again as fresh pages on every call once NumPy shared the heap,
// which took longer than the computation.
constexpr std::size_t kPointsPerBlock = 512;

struct FrequencyResponse {
    Doubles frequencyHz, attenuationDb, phaseRad, groupDelaySeconds;
};

// The response at the frequencies, `compute` giving the points of a block.
template <class Compute>
FrequencyResponse responseFrom(const Doubles& frequencies, Compute&& compute) {
    if (frequencies.ndim() > 1) refuse("frequencies_hz: allowed is a sequence of frequencies, not a " +
                                       std::to_string(frequencies.ndim()) + "-dimensional array");
    const std::span<const double> hz(frequencies.data(), static_cast<std::size_t>(frequencies.size()));
    for (const double f : hz)
        if (!(std::isfinite(f) && f > 0))
            refuse("frequencies_hz: allowed are finite frequencies above 0 Hz, not " +
                   (std::isnan(f) ? std::string("a missing or undefined value (None or nan)") : std::to_string(f)));
    const auto count = static_cast<py::ssize_t>(hz.size());
    FrequencyResponse out{Doubles(count), Doubles(count), Doubles(count), Doubles(count)};
    auto f = out.frequencyHz.mutable_unchecked<1>();
    auto a = out.attenuationDb.mutable_unchecked<1>();
    auto p = out.phaseRad.mutable_unchecked<1>();
    auto d = out.groupDelaySeconds.mutable_unchecked<1>();
    {
        py::gil_scoped_release unlocked;
        for (std::size_t first = 0; first < hz.size(); first += kPointsPerBlock) {
            const auto points = compute(hz.subspan(first, std::min(kPointsPerBlock, hz.size() - first)));
            for (std::size_t j = 0; j < points.size(); ++j) {
                const auto k = static_cast<py::ssize_t>(first + j);
                f(k) = points[j].frequencyHz, a(k) = points[j].attenuationDb, p(k) = points[j].phaseRad,
                d(k) = points[j].groupDelaySeconds;
            }
        }
    }
    return out;
}

FrequencyResponse responseOf(const DesignHandle& handle, const Doubles& frequencies) {
    return responseFrom(frequencies, [&](std::span<const double> block) {
        return withCircuit(handle.design, [&](const auto& circuit) { return filter::response(circuit, block); });
    });
}

FrequencyResponse cascadeResponseOf(const CascadeHandle& handle, const Doubles& frequencies) {
    return responseFrom(frequencies,
                        [&](std::span<const double> block) { return filter::response(handle.cascade, block); });
}

// A limit as entered, -100 < DB < 0, or none for the design's own.
std::optional<double> limitOf(const std::optional<double>& db, record::InputField field) {
    record::AnalysisChoices asked;
    (field == record::InputField::CheckPassLoss ? asked.checkPassDb : asked.checkStopDb) = db;
    if (const auto problem = record::checkAnalysis(asked)) {
        std::ostringstream text;
        text << record::fieldSpellingOf(field).keyword << ": allowed is " << problem->allowed
             << ", such as -0.5, not '" << *db << "'";
        refuse(text.str());
    }
    return db;
}

SchemeCheck checkOf(const DesignHandle& handle, std::optional<double> passDb, std::optional<double> stopDb) {
    const CheckOptions options = checkOptionsOf(passDb, stopDb);
    py::gil_scoped_release unlocked;
    return withCircuit(handle.design,
                       [&](const auto& circuit) { return checkScheme(circuit, handle.design.requirements, options); });
}

SchemeCheck cascadeCheckOf(const CascadeHandle& handle, std::optional<double> passDb, std::optional<double> stopDb) {
    const CheckOptions options = checkOptionsOf(passDb, stopDb);
    py::gil_scoped_release unlocked;
    return checkScheme(handle.cascade, handle.cascade.requirements, options);
}

CascadeHandle cascadeStandardOf(const CascadeHandle& handle, py::handle series) {
    const SeriesByKind chosen = seriesByKindOf(series);
    CascadeHandle rounded = handle;
    rounded.cascade = roundToSeries(handle.cascade, chosen);
    return rounded;
}

DesignHandle standardOf(const DesignHandle& handle, py::handle series) {
    const SeriesByKind chosen = seriesByKindOf(series);
    DesignHandle rounded = handle;
    withCircuit(handle.design, [&](const auto& circuit) {
        rounded.design.result = roundToSeries(circuit, chosen);
        return 0;
    });
    return rounded;
}

// "E24" for every part, or "R=E96,C=E12" a series per kind of part; a kind
// without one keeps its exact values.
std::optional<SeriesByKind> seriesByKindNamed(std::string_view name) { return parseSeriesByKind(name); }

std::optional<Distribution> distributionNamed(std::string_view name) {
    return record::choiceTyped<Distribution>(name);
}

YieldOptions yieldOptionsOf(py::handle tolerances, int trials, std::uint64_t seed, py::handle distribution,
                            std::optional<double> passDb, std::optional<double> stopDb, py::handle threads) {
    YieldOptions options;
    options.threads = threadsOf(threads);
    options.tolerances = tolerancesOf(tolerances);
    record::AnalysisChoices asked;
    asked.trials = trials;
    if (const auto problem = record::checkAnalysis(asked))
        refuse("trials: allowed is " + problem->allowed + ", not " + std::to_string(trials));
    options.trials = trials;
    options.seed = seed;
    options.distribution = choiceOf(distribution, "distribution", distributionNamed, record::typedNames<Distribution>());
    options.check = checkOptionsOf(passDb, stopDb);
    return options;
}

// A long yield ends at once on Ctrl-C with KeyboardInterrupt.
template <class Circuit>
YieldReport interruptibleYield(const Circuit& circuit, const Requirements& requirements, YieldOptions options) {
    std::atomic<bool> stop{false};
    options.interrupted = &stop;
    return runInterruptible(stop, [&] { return estimateYield(circuit, requirements, options); });
}

YieldReport yieldOf(const DesignHandle& handle, py::handle tolerances, int trials, std::uint64_t seed,
                    py::handle distribution, std::optional<double> passDb, std::optional<double> stopDb,
                    py::handle threads) {
    const YieldOptions options = yieldOptionsOf(tolerances, trials, seed, distribution, passDb, stopDb, threads);
    return withCircuit(handle.design, [&](const auto& circuit) {
        return interruptibleYield(circuit, handle.design.requirements, options);
    });
}

// The cascade's op-amps are not varied.
YieldReport cascadeYieldOf(const CascadeHandle& handle, py::handle tolerances, int trials, std::uint64_t seed,
                           py::handle distribution, std::optional<double> passDb, std::optional<double> stopDb,
                           py::handle threads) {
    const YieldOptions options = yieldOptionsOf(tolerances, trials, seed, distribution, passDb, stopDb, threads);
    return interruptibleYield(handle.cascade, handle.cascade.requirements, options);
}

void bindResults(py::module_& module) {
    py::class_<FrequencyResponse>(module, "FrequencyResponse",
                                  "A response as NumPy arrays, one value per frequency asked for.")
        .def_readonly("frequency_hz", &FrequencyResponse::frequencyHz)
        .def_readonly("attenuation_db", &FrequencyResponse::attenuationDb,
                      "loss in dB, positive where the filter attenuates")
        .def_readonly("phase_rad", &FrequencyResponse::phaseRad, "arg H in (-pi, pi]")
        .def_readonly("group_delay_s", &FrequencyResponse::groupDelaySeconds, "-d(arg H)/d(omega)")
        .def("__len__", [](const FrequencyResponse& r) { return r.frequencyHz.size(); })
        .def("__repr__", [](const FrequencyResponse& r) {
            const auto n = r.frequencyHz.size();
            if (n == 0) return std::string("FrequencyResponse(0 points)");
            return "FrequencyResponse(" + std::to_string(n) + " points, " + valueText(r.frequencyHz.at(0), "Hz") +
                   " .. " + valueText(r.frequencyHz.at(n - 1), "Hz") + ")";
        });

    py::class_<SchemeCheck>(module, "SchemeCheck",
                            "Whether the design meets the scheme: losses in dB (positive), margins positive when met.")
        .def_readonly("pass_limit_db", &SchemeCheck::passLimitDb)
        .def_readonly("stop_limit_db", &SchemeCheck::stopLimitDb)
        .def_readonly("worst_pass_attenuation_db", &SchemeCheck::worstPassAttenuationDb)
        .def_readonly("worst_pass_hz", &SchemeCheck::worstPassHz)
        .def_readonly("least_stop_attenuation_db", &SchemeCheck::leastStopAttenuationDb)
        .def_readonly("least_stop_hz", &SchemeCheck::leastStopHz)
        .def_readonly("pass_margin_db", &SchemeCheck::passMarginDb)
        .def_readonly("stop_margin_db", &SchemeCheck::stopMarginDb)
        .def_readonly("passes", &SchemeCheck::passes)
        .def("__repr__", [](const SchemeCheck& c) {
            std::ostringstream text;
            text << "SchemeCheck(" << (c.passes ? "passes" : "fails") << ", pass margin " << c.passMarginDb
                 << " dB, stop margin " << c.stopMarginDb << " dB)";
            return text.str();
        });

    py::class_<Percentiles>(module, "Percentiles", "1st, 50th and 99th percentile over the trials.")
        .def_readonly("p1", &Percentiles::p1)
        .def_readonly("p50", &Percentiles::p50)
        .def_readonly("p99", &Percentiles::p99)
        .def("__repr__", [](const Percentiles& p) {
            std::ostringstream text;
            text << "Percentiles(p1 " << p.p1 << ", p50 " << p.p50 << ", p99 " << p.p99 << ")";
            return text.str();
        });

    py::class_<YieldReport>(module, "YieldReport", "The share of trials that meet the scheme.")
        .def_readonly("trials", &YieldReport::trials)
        .def_readonly("passing", &YieldReport::passing)
        .def_readonly("yield_fraction", &YieldReport::yield, "passing / trials")
        .def_property_readonly(
            "yield95", [](const YieldReport& r) { return std::pair(r.yield95.lower, r.yield95.upper); },
            "95 % Wilson interval of the yield")
        .def_readonly("worst_pass_attenuation_db", &YieldReport::worstPassAttenuationDb)
        .def_readonly("least_stop_attenuation_db", &YieldReport::leastStopAttenuationDb)
        .def("__repr__", [](const YieldReport& r) {
            std::ostringstream text;
            text << "YieldReport(" << r.passing << " of " << r.trials << " pass, yield " << r.yield << ")";
            return text.str();
        });
}

}  // namespace

CheckOptions checkOptionsOf(std::optional<double> passDb, std::optional<double> stopDb) {
    CheckOptions options;
    options.checkPassDb = limitOf(passDb, record::InputField::CheckPassLoss);
    options.checkStopDb = limitOf(stopDb, record::InputField::CheckStopLoss);
    // Each limit is in range by now: what is left is their order.
    if (record::checkAnalysis({options.checkPassDb, options.checkStopDb, {}, {}})) {
        std::ostringstream text;
        text << "check_stop_db: allowed is a loss below check_pass_db (" << *passDb << " dB), not '" << *stopDb << "'";
        refuse(text.str());
    }
    return options;
}

SeriesByKind seriesByKindOf(py::handle series) {
    if (py::isinstance<Series>(series)) {
        const auto every = series.cast<Series>();
        return {every, every, every};
    }
    static const std::string allowed =
        record::typedNames<Series>(false) + ", for every part or per kind such as R=E96,C=E12";
    return choiceOf(series, "series", seriesByKindNamed, allowed);
}

int threadsOf(py::handle given) {
    if (given.is_none()) {
        try {
            return filter::threadsFromEnvironment();
        } catch (const std::invalid_argument& problem) {
            refuse(problem.what());
        }
    }
    const auto count = py::isinstance<py::int_>(given) && !py::isinstance<py::bool_>(given)
                           ? filter::threadCountOf(py::str(given).cast<std::string>())
                           : std::nullopt;
    if (!count) refuse("threads: allowed is a whole number 1..1024, not " + py::repr(given).cast<std::string>());
    return *count;
}

// A percentage for every part kind, or a mapping of "L", "C" and "R" to theirs.
Tolerances tolerancesOf(py::handle given) {
    static constexpr const char* kToleranceExample = "{'L': 5, 'C': 5, 'R': 1}";
    const auto percentOf = [](py::handle value, const std::string& shown) {
        const double percent = py::isinstance<py::float_>(value) || py::isinstance<py::int_>(value)
                                   ? value.cast<double>()
                                   : std::nan("");
        record::AnalysisChoices asked;
        asked.tolerances = Tolerances{percent, 0, 0};
        if (const auto problem = record::checkAnalysis(asked))
            refuse(std::string("tolerances: allowed are ") + problem->allowed + ", such as " + kToleranceExample +
                   ", not " + shown);
        return percent;
    };
    Tolerances tolerances;
    if (!py::isinstance<py::dict>(given)) {
        const double all = percentOf(given, py::repr(given).cast<std::string>());
        return {all, all, all};
    }
    for (const auto& [key, value] : given.cast<py::dict>()) {
        const std::string kind = py::isinstance<py::str>(key) ? key.cast<std::string>() : "";
        const std::string shown = py::repr(key).cast<std::string>() + ": " + py::repr(value).cast<std::string>();
        const double percent = percentOf(value, shown);
        if (kind == "L" || kind == "l") tolerances.inductorPercent = percent;
        else if (kind == "C" || kind == "c") tolerances.capacitorPercent = percent;
        else if (kind == "R" || kind == "r") tolerances.resistorPercent = percent;
        else percentOf(py::float_(-1.0), shown);
    }
    return tolerances;
}

void bindAnalyses(py::module_& module) {
    bindResults(module);
    module.def("response", &responseOf, py::arg("design"), py::arg("frequencies_hz"),
               "The exact response at the given frequencies (Hz, above 0), from the element values alone.");
    module.def(
        "log_spaced_hz",
        [](double fromHz, double toHz, int count) {
            if (!(fromHz > 0 && toHz > fromHz && count >= 2))
                refuse("log_spaced_hz: allowed are 0 < from_hz < to_hz and count >= 2");
            const auto hz = logSpacedHz(fromHz, toHz, count);
            return Doubles(static_cast<py::ssize_t>(hz.size()), hz.data());
        },
        py::arg("from_hz"), py::arg("to_hz"), py::arg("count"),
        "`count` frequencies from from_hz to to_hz, both included, evenly spaced on a logarithmic axis.");
    module.def("check_scheme", &checkOf, py::arg("design"), py::kw_only(), py::arg("check_pass_db") = py::none(),
               py::arg("check_stop_db") = py::none(),
               "Whether the design meets its scheme, or the limits given (-100 < dB < 0, as entered): the "
               "largest loss in the pass bands and the smallest in the stop bands, every ripple's extremum "
               "found at its exact frequency.");
    module.def("standard_values", &standardOf, py::arg("design"), py::arg("series") = "E24",
               "The design with every L, C and R rounded to the nearest value of the series (\"E6\" .. \"E192\"), "
               "or each kind to its own (\"L=E12,C=E24\", \"R=E96,C=E12\"; a kind left out keeps its exact "
               "values); a ladder's terminations stay as they are.");
    module.def("tolerance_yield", &yieldOf, py::arg("design"), py::arg("tolerances"), py::kw_only(),
               py::arg("trials") = 1000, py::arg("seed") = 1, py::arg("distribution") = "uniform",
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none(),
               py::arg("threads") = py::none(),
               "Monte Carlo yield: every part drawn around its value (tolerances in percent: one number for all "
               "parts, or {'L': 5, 'C': 5, 'R': 1}), each trial checked against the scheme. The same seed gives "
               "the same trials, whatever the threads (default VARNEL_THREADS, else every processor this process may "
               "run on).");
    // An active cascade takes the same analyses; its losses are measured
    // from its pass-band gain, its op-amps as designed (ideal or single-pole).
    module.def("response", &cascadeResponseOf, py::arg("design"), py::arg("frequencies_hz"));
    module.def("check_scheme", &cascadeCheckOf, py::arg("design"), py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none());
    module.def("standard_values", &cascadeStandardOf, py::arg("design"), py::arg("series") = "E24");
    module.def("tolerance_yield", &cascadeYieldOf, py::arg("design"), py::arg("tolerances"), py::kw_only(),
               py::arg("trials") = 1000, py::arg("seed") = 1, py::arg("distribution") = "uniform",
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none(),
               py::arg("threads") = py::none());
}

}  // namespace varnel::python
