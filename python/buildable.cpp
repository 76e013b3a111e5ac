// From a design to a filter that can be built: standard values fitted to the
// scheme, the parts that matter most and the worst case at the tolerances,
// each as varnel-design's --fit, sensitivity table and worst-case corners
// compute them. Losses are positive dB as in the library.

#include <pybind11/stl.h>

#include <sstream>

#include "record/element_list.h"
#include "python/bindings.h"
#include "python/interruptible.h"

namespace varnel::python {
namespace {

using namespace filter;

// The fitted design (a Design or a Cascade) with what the search found.
struct FittedValues {
    py::object design;
    SchemeCheck check;
    double marginDb = 0;
    double nearestMarginDb = 0;
    FitSearch search = FitSearch::Exhaustive;
    std::size_t combinations = 0;
};

template <class Circuit>
FittedValues fittedFrom(const StandardFit<Circuit>& fit) {
    return {py::none(), fit.check, fit.marginDb, fit.nearestMarginDb, fit.search, fit.combinations};
}

FitOptions fitOptionsOf(py::handle series, std::optional<double> passDb, std::optional<double> stopDb,
                        py::handle threads) {
    FitOptions options;
    options.threads = threadsOf(threads);
    options.series = seriesByKindOf(series);
    options.check = checkOptionsOf(passDb, stopDb);
    return options;
}

// The search stops on Ctrl-C, which then ends the call with KeyboardInterrupt.
template <class Circuit>
StandardFit<Circuit> interruptibleFit(const Circuit& circuit, const Requirements& requirements, FitOptions options) {
    std::atomic<bool> stop{false};
    options.interrupted = &stop;
    return runInterruptible(stop, [&] { return fitToSeries(circuit, requirements, options); });
}

FittedValues fittedOf(const DesignHandle& handle, py::handle series, std::optional<double> passDb,
                      std::optional<double> stopDb, py::handle threads) {
    const FitOptions options = fitOptionsOf(series, passDb, stopDb, threads);
    return withCircuit(handle.design, [&](const auto& circuit) {
        const auto fit = interruptibleFit(circuit, handle.design.requirements, options);
        FittedValues fitted = fittedFrom(fit);
        DesignHandle design = handle;
        design.design.result = fit.fitted;
        fitted.design = py::cast(std::move(design));
        return fitted;
    });
}

// Every resistor and capacitor of the sections, the op-amps as designed.
FittedValues cascadeFittedOf(const CascadeHandle& handle, py::handle series, std::optional<double> passDb,
                             std::optional<double> stopDb, py::handle threads) {
    const FitOptions options = fitOptionsOf(series, passDb, stopDb, threads);
    const auto fit = interruptibleFit(handle.cascade, handle.cascade.requirements, options);
    FittedValues fitted = fittedFrom(fit);
    CascadeHandle design = handle;
    design.cascade = fit.fitted;
    fitted.design = py::cast(std::move(design));
    return fitted;
}

// One part's effect, named as the design's elements are.
struct NamedSensitivity {
    std::string designator;
    double worstPassDbPerPercent = 0;
    double leastStopDbPerPercent = 0;
};

struct NamedWorstCase {
    WorstCase corners;
    std::vector<std::string> designators;
};

std::vector<std::string> designatorsOf(const filter::Design& design) {
    std::vector<std::string> names;
    withCircuit(design, [&](const auto& circuit) {
        for (const auto& element : record::namedElements(circuit)) names.push_back(element.designator());
        return 0;
    });
    return names;
}

// Ranked, the largest effect first, each part by its name.
std::vector<NamedSensitivity> rankedByName(const Sensitivities& found, const std::vector<std::string>& names) {
    std::vector<NamedSensitivity> ranked;
    for (const std::size_t k : rankedBySensitivity(found.parts))
        ranked.push_back({names[k], found.parts[k].worstPassDbPerPercent, found.parts[k].leastStopDbPerPercent});
    return ranked;
}

std::vector<NamedSensitivity> sensitivitiesOf(const DesignHandle& handle, std::optional<double> passDb,
                                              std::optional<double> stopDb) {
    const CheckOptions options = checkOptionsOf(passDb, stopDb);
    Sensitivities found;
    {
        py::gil_scoped_release unlocked;
        found = withCircuit(handle.design, [&](const auto& circuit) {
            return sensitivities(circuit, handle.design.requirements, options);
        });
    }
    return rankedByName(found, designatorsOf(handle.design));
}

NamedWorstCase worstCaseOf(const DesignHandle& handle, py::handle tolerances, std::optional<double> passDb,
                           std::optional<double> stopDb) {
    const Tolerances percent = tolerancesOf(tolerances);
    const CheckOptions options = checkOptionsOf(passDb, stopDb);
    NamedWorstCase result{{}, designatorsOf(handle.design)};
    py::gil_scoped_release unlocked;
    result.corners = withCircuit(handle.design, [&](const auto& circuit) {
        return worstCase(circuit, handle.design.requirements, percent, options);
    });
    return result;
}

// A cascade's parts as varnel-design names them: R1.2 is R1 of section 2.
std::vector<std::string> designatorsOf(const filter::ActiveCascade& cascade) {
    std::vector<std::string> names;
    for (std::size_t k = 0; k < cascade.sections.size(); ++k)
        for (const filter::SectionPart& part : cascade.sections[k].parts)
            names.push_back(part.name + "." + std::to_string(k + 1));
    return names;
}

std::vector<NamedSensitivity> cascadeSensitivitiesOf(const CascadeHandle& handle, std::optional<double> passDb,
                                                     std::optional<double> stopDb) {
    const CheckOptions options = checkOptionsOf(passDb, stopDb);
    Sensitivities found;
    {
        py::gil_scoped_release unlocked;
        found = sensitivities(handle.cascade, handle.cascade.requirements, options);
    }
    return rankedByName(found, designatorsOf(handle.cascade));
}

NamedWorstCase cascadeWorstCaseOf(const CascadeHandle& handle, py::handle tolerances, std::optional<double> passDb,
                                  std::optional<double> stopDb) {
    const Tolerances percent = tolerancesOf(tolerances);
    const CheckOptions options = checkOptionsOf(passDb, stopDb);
    NamedWorstCase result{{}, designatorsOf(handle.cascade)};
    py::gil_scoped_release unlocked;
    result.corners = worstCase(handle.cascade, handle.cascade.requirements, percent, options);
    return result;
}

// {"L1": 1.05, "C2": 0.95, ...}: the factor of every part at the corner.
py::dict factorsOf(const NamedWorstCase& worst, const std::vector<double>& factors) {
    py::dict named;
    for (std::size_t k = 0; k < factors.size(); ++k) named[py::str(worst.designators[k])] = factors[k];
    return named;
}

void bindResults(py::module_& module) {
    py::class_<FittedValues>(module, "FittedValues",
                             "Standard values around the exact ones with the best margin against the scheme.")
        .def_readonly("design", &FittedValues::design, "the design (or cascade) with the fitted values")
        .def_readonly("check", &FittedValues::check)
        .def_readonly("margin_db", &FittedValues::marginDb, "the smaller of the two margins of the fitted values")
        .def_readonly("nearest_margin_db", &FittedValues::nearestMarginDb, "the same of nearest rounding")
        .def_property_readonly("search",
                               [](const FittedValues& f) {
                                   return f.search == FitSearch::Exhaustive ? "exhaustive" : "coordinate descent";
                               })
        .def_readonly("combinations", &FittedValues::combinations, "of the candidate values")
        .def("__repr__", [](const FittedValues& f) {
            std::ostringstream text;
            text << "FittedValues(" << (f.check.passes ? "passes" : "fails") << ", margin " << f.marginDb
                 << " dB, nearest rounding " << f.nearestMarginDb << " dB)";
            return text.str();
        });

    py::class_<NamedSensitivity>(module, "PartSensitivity",
                                 "The change of the worst pass-band and least stop-band loss per +1 % of a part.")
        .def_readonly("designator", &NamedSensitivity::designator)
        .def_readonly("worst_pass_db_per_percent", &NamedSensitivity::worstPassDbPerPercent,
                      "positive: the pass band gets worse as the part grows")
        .def_readonly("least_stop_db_per_percent", &NamedSensitivity::leastStopDbPerPercent,
                      "positive: the stop band gets better as the part grows")
        .def("__repr__", [](const NamedSensitivity& s) {
            std::ostringstream text;
            text << "PartSensitivity(" << s.designator << ", pass " << s.worstPassDbPerPercent << " dB/%, stop "
                 << s.leastStopDbPerPercent << " dB/%)";
            return text.str();
        });

    py::class_<NamedWorstCase>(module, "WorstCase",
                               "Every part at the end of its tolerance that makes a band worst.")
        .def_property_readonly("worst_pass_attenuation_db",
                               [](const NamedWorstCase& w) { return w.corners.passCorner.worstPassAttenuationDb; })
        .def_property_readonly("pass_corner_hz", [](const NamedWorstCase& w) { return w.corners.passCornerHz; },
                               "the critical frequency whose signs gave the pass corner")
        .def_property_readonly("pass_factors",
                               [](const NamedWorstCase& w) { return factorsOf(w, w.corners.passFactors); })
        .def_property_readonly("least_stop_attenuation_db",
                               [](const NamedWorstCase& w) { return w.corners.stopCorner.leastStopAttenuationDb; })
        .def_property_readonly("stop_corner_hz", [](const NamedWorstCase& w) { return w.corners.stopCornerHz; })
        .def_property_readonly("stop_factors",
                               [](const NamedWorstCase& w) { return factorsOf(w, w.corners.stopFactors); })
        .def("__repr__", [](const NamedWorstCase& w) {
            std::ostringstream text;
            text << "WorstCase(worst pass-band loss " << w.corners.passCorner.worstPassAttenuationDb
                 << " dB, least stop-band loss " << w.corners.stopCorner.leastStopAttenuationDb << " dB)";
            return text.str();
        });
}

}  // namespace

void bindBuildable(py::module_& module) {
    bindResults(module);
    module.def("fit_standard_values", &fittedOf, py::arg("design"), py::arg("series") = "E24", py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none(),
               py::arg("threads") = py::none(),
               "varnel-design's --fit: the standard values of the series (\"E24\", or per kind as \"R=E96,C=E12\") "
               "around the exact ones with the best margin against the scheme, searched over every combination "
               "where they are few and by coordinate descent from nearest rounding and random starts where many.");
    module.def("sensitivities", &sensitivitiesOf, py::arg("design"), py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none(),
               "The change of the worst pass-band and least stop-band loss (dB) per +1 % of every part, the "
               "largest first, as varnel-design's sensitivity table.");
    module.def("worst_case", &worstCaseOf, py::arg("design"), py::arg("tolerances"), py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none(),
               "Every part at the end of its tolerance (percent: one number, or {'L': 5, 'C': 5, 'R': 1}) on the "
               "side that makes the pass band, and then the stop band, worst; as varnel-design's worst case.");
    module.def("sensitivities", &cascadeSensitivitiesOf, py::arg("design"), py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none());
    module.def("worst_case", &cascadeWorstCaseOf, py::arg("design"), py::arg("tolerances"), py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none());
    module.def("fit_standard_values", &cascadeFittedOf, py::arg("design"), py::arg("series") = "E24", py::kw_only(),
               py::arg("check_pass_db") = py::none(), py::arg("check_stop_db") = py::none(),
               py::arg("threads") = py::none());
}

}  // namespace varnel::python
