// varnel.noise: the output noise of an active cascade as NumPy arrays, the
// densities at the frequencies asked for and the rms over a band, in total,
// by kind of source and by section (filter/analysis/cascade_noise.h).

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>

#include "python/bindings.h"
#include "varnel/filter/analysis/cascade_noise.h"

namespace varnel::python {
namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

constexpr const char* kNoiseDoc = R"(The output noise of an active cascade at 290 K: every resistor's 4kTR and
each op-amp's input voltage noise en_v (V/sqrt(Hz), in series with its + input) and current
noise in_a (A/sqrt(Hz), into each input), the op-amps as the cascade's (ideal or of its GBW),
capacitors lossless. A dict of NumPy arrays: frequency_hz, the densities in V/sqrt(Hz) total,
resistors, opamp_voltage, opamp_current and sections (one row per section, its noise as it
reaches the output); band_hz (default the pass band: from 0 for a low-pass or band-reject, to 10
times the highest edge for a high-pass or band-reject) and the rms over it in V: rms,
rms_resistors, rms_opamp_voltage, rms_opamp_current, rms_sections.)";

double densityOf(py::handle value, const char* keyword, double largest) {
    const double density = numberOf(value, keyword);
    if (!(density >= 0 && density <= largest))
        refuse(std::string(keyword) + ": allowed is a density 0 .. " + valueText(largest, "") + " per root hertz");
    return density;
}

filter::NoiseBand bandOf(py::handle given, const filter::Requirements& requirements) {
    if (given.is_none()) return filter::defaultNoiseBand(requirements);
    const std::vector<double> hz = numbersOf(given, "band_hz");
    if (hz.size() != 2 || !(hz[0] >= 0) || !(hz[1] > hz[0]) || hz[1] > 1e9)
        refuse("band_hz: allowed are two frequencies 0 <= f1 < f2 <= 1e9 Hz");
    return {hz[0], hz[1]};
}

py::dict noiseOf(const CascadeHandle& handle, const Doubles& frequencies, py::handle enV, py::handle inA,
                 py::handle band) {
    const filter::OpAmpNoise opAmp{densityOf(enV, "en_v", 1e-3), densityOf(inA, "in_a", 1e-6)};
    const filter::NoiseBand range = bandOf(band, handle.cascade.requirements);
    const std::vector<double> hz(frequencies.data(), frequencies.data() + frequencies.size());
    for (const double f : hz)
        if (!(f > 0 && std::isfinite(f))) refuse("frequencies_hz: allowed are frequencies above 0");
    std::vector<filter::NoisePower> powers;
    filter::NoisePower integrated;
    {
        py::gil_scoped_release unlocked;
        powers = filter::outputNoisePower(handle.cascade, opAmp, hz);
        integrated = filter::integratedNoisePower(handle.cascade, opAmp, range.fromHz, range.toHz);
    }
    const auto count = static_cast<py::ssize_t>(hz.size());
    const auto sections = static_cast<py::ssize_t>(handle.cascade.sections.size());
    Doubles total(count), resistors(count), voltage(count), current(count), bySection({sections, count});
    for (py::ssize_t k = 0; k < count; ++k) {
        const filter::NoisePower& p = powers[static_cast<std::size_t>(k)];
        total.mutable_at(k) = std::sqrt(p.total);
        resistors.mutable_at(k) = std::sqrt(p.resistors);
        voltage.mutable_at(k) = std::sqrt(p.opAmpVoltage);
        current.mutable_at(k) = std::sqrt(p.opAmpCurrent);
        for (py::ssize_t j = 0; j < sections; ++j) bySection.mutable_at(j, k) = std::sqrt(p.sections[static_cast<std::size_t>(j)]);
    }
    Doubles rmsSections(sections);
    for (py::ssize_t j = 0; j < sections; ++j)
        rmsSections.mutable_at(j) = std::sqrt(integrated.sections[static_cast<std::size_t>(j)]);
    py::dict out;
    out["frequency_hz"] = Doubles(count, hz.data());
    out["total"] = total;
    out["resistors"] = resistors;
    out["opamp_voltage"] = voltage;
    out["opamp_current"] = current;
    out["sections"] = bySection;
    out["band_hz"] = py::make_tuple(range.fromHz, range.toHz);
    out["rms"] = std::sqrt(integrated.total);
    out["rms_resistors"] = std::sqrt(integrated.resistors);
    out["rms_opamp_voltage"] = std::sqrt(integrated.opAmpVoltage);
    out["rms_opamp_current"] = std::sqrt(integrated.opAmpCurrent);
    out["rms_sections"] = rmsSections;
    return out;
}

}  // namespace

void bindNoise(py::module_& module) {
    module.def("noise", &noiseOf, py::arg("design"), py::arg("frequencies_hz"), py::kw_only(), py::arg("en_v") = 0.0,
               py::arg("in_a") = 0.0, py::arg("band_hz") = py::none(), kNoiseDoc);
}

}  // namespace varnel::python
