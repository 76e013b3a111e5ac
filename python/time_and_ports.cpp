// varnel.step_response and varnel.port_response: a design's step and
// impulse response at given times, from the poles and residues of its
// transfer function, and its input impedance, return loss and VSWR at given
// frequencies, as NumPy arrays.

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include "varnel/filter/analysis/active_time_response.h"
#include "varnel/filter/analysis/port_response.h"
#include "varnel/filter/analysis/time_response.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;

const filter::Ladder& ladderOf(const DesignHandle& handle, const char* function) {
    const auto* ladder = std::get_if<filter::Ladder>(&handle.design.result);
    if (!ladder) refuse(std::string(function) + ": design: allowed is a passive ladder, not a Sallen-Key chain");
    return *ladder;
}

py::dict stepResponseOf(const filter::PartialFractions& fractions, const Doubles& seconds) {
    const auto count = seconds.size();
    Doubles step(count), impulse(count);
    for (py::ssize_t k = 0; k < count; ++k) {
        step.mutable_at(k) = filter::stepAt(fractions, seconds.at(k));
        impulse.mutable_at(k) = filter::impulseAt(fractions, seconds.at(k));
    }
    py::dict result;
    result["time_s"] = seconds;
    result["step"] = step;
    result["impulse"] = impulse;
    result["final_value"] = fractions.dcGain;
    if (const auto figures = filter::stepFigures(fractions)) {
        result["overshoot_percent"] = figures->overshootPercent;
        result["rise_s"] = figures->riseSeconds;
        result["delay_s"] = figures->delaySeconds;
        result["settle_1_percent_s"] = figures->settle1Seconds;
        result["settle_0_1_percent_s"] = figures->settle01Seconds;
    }
    return result;
}

py::dict designStepOf(const DesignHandle& handle, const Doubles& seconds) {
    if (const auto* ladder = std::get_if<filter::Ladder>(&handle.design.result))
        return stepResponseOf(filter::partialFractions(*ladder), seconds);
    return stepResponseOf(filter::partialFractions(std::get<filter::SallenKeyChain>(handle.design.result)), seconds);
}

// With the op-amps of the cascade's GBW, ideal without one.
py::dict cascadeStepOf(const CascadeHandle& handle, const Doubles& seconds) {
    return stepResponseOf(filter::partialFractions(handle.cascade, handle.cascade.gbwHz), seconds);
}

py::dict portResponseOf(const DesignHandle& handle, const Doubles& frequencies) {
    for (py::ssize_t k = 0; k < frequencies.size(); ++k)
        if (!(frequencies.at(k) > 0)) refuse("port_response: frequencies_hz: allowed are frequencies above 0");
    const std::vector<double> hz(frequencies.data(), frequencies.data() + frequencies.size());
    const auto points = filter::portResponse(
        filter::withLosses(ladderOf(handle, "port_response"), handle.design.requirements, {}), hz);
    const auto count = static_cast<py::ssize_t>(points.size());
    Doubles loss(count), vswr(count);
    py::array_t<std::complex<double>> impedance(count);
    for (py::ssize_t k = 0; k < count; ++k) {
        loss.mutable_at(k) = points[static_cast<std::size_t>(k)].returnLossDb;
        vswr.mutable_at(k) = points[static_cast<std::size_t>(k)].vswr;
        impedance.mutable_at(k) = points[static_cast<std::size_t>(k)].inputOhm;
    }
    py::dict result;
    result["frequency_hz"] = frequencies;
    result["return_loss_db"] = loss;
    result["vswr"] = vswr;
    result["input_ohm"] = impedance;
    return result;
}

// The step and port responses are a ladder's; a cascade is refused in one
// line rather than by pybind11's list of signatures.
[[noreturn]] void refuseCascade(const char* function) {
    refuse(std::string(function) + ": design: allowed is a passive ladder, not an active cascade");
}

}  // namespace

void bindTimeAndPorts(py::module_& module) {
    module.def("step_response", &designStepOf, py::arg("design"), py::arg("times_s"),
               "A ladder's, chain's or cascade's (with the op-amps of its GBW) step and impulse response at the given times (s), in closed form from the poles and "
               "residues of its transfer function, with the step's final value, overshoot, 10-90 % rise, 50 % "
               "delay and settling to 1 % and 0.1 % where it settles to a value that is not 0.");
    module.def("step_response", &cascadeStepOf, py::arg("design"), py::arg("times_s"));
    module.def("port_response", &portResponseOf, py::arg("design"), py::arg("frequencies_hz"),
               "A ladder's input impedance (complex, ohm), return loss (dB) and VSWR against its source "
               "resistance, ending in its load, at the given frequencies (Hz).");
    module.def("step_response", [](const CascadeHandle&, py::handle) { refuseCascade("step_response"); },
               py::arg("design"), py::arg("times_s"));
    module.def("port_response", [](const CascadeHandle&, py::handle) { refuseCascade("port_response"); },
               py::arg("design"), py::arg("frequencies_hz"));
}

}  // namespace varnel::python
