// A design's zeros, poles, gain and second-order sections as NumPy arrays,
// in scipy.signal's analogue forms (zpk, and sos rows b0 b1 b2 a0 a1 a2).

#include <pybind11/complex.h>
#include <pybind11/numpy.h>

#include "varnel/filter/approximation/zeros_poles.h"
#include "python/bindings.h"

namespace varnel::python {
namespace {

using Complexes = py::array_t<std::complex<double>>;

Complexes arrayOf(const std::vector<std::complex<double>>& values) {
    return Complexes(static_cast<py::ssize_t>(values.size()), values.data());
}

py::array_t<double> sosOf(const filter::ZerosPolesGain& zpk) {
    const auto sections = filter::secondOrderSections(zpk);
    py::array_t<double> rows({static_cast<py::ssize_t>(sections.size()), py::ssize_t{6}});
    auto cells = rows.mutable_unchecked<2>();
    for (std::size_t i = 0; i < sections.size(); ++i)
        for (std::size_t j = 0; j < 3; ++j) {
            cells(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(j)) = sections[i].numerator[j];
            cells(static_cast<py::ssize_t>(i), static_cast<py::ssize_t>(j + 3)) = sections[i].denominator[j];
        }
    return rows;
}

constexpr const char* kPolesDoc = "the poles in rad/s after the frequency transformation, as scipy's analogue zpk";
constexpr const char* kZerosDoc = "the finite zeros in rad/s after the frequency transformation";
constexpr const char* kGainDoc = "the gain k of H(s) = k prod(s - zeros) / prod(s - poles)";
constexpr const char* kSosDoc =
    "second-order sections, one row b0 b1 b2 a0 a1 a2 each (b0 s^2 + b1 s + b2 over a0 s^2 + a1 s + a2), "
    "a pair of poles each with the zeros nearest to them, the gain in the first";
constexpr const char* kNormalisedDoc = "zeros, poles, gain and sections of the normalised low-pass (pass edge 1 rad/s)";

// Adds the properties to a class whose instances give their transformed and
// normalised functions.
template <class Handle, class Transformed, class Normalised>
void addFunctionOf(py::module_& module, const char* name, Transformed transformed, Normalised normalised) {
    auto type = py::reinterpret_borrow<py::class_<Handle>>(module.attr(name));
    type.def_property_readonly("poles", [transformed](const Handle& h) { return arrayOf(transformed(h).poles); },
                               kPolesDoc)
        .def_property_readonly("zeros", [transformed](const Handle& h) { return arrayOf(transformed(h).zeros); },
                               kZerosDoc)
        .def_property_readonly("gain", [transformed](const Handle& h) { return transformed(h).gain; }, kGainDoc)
        .def_property_readonly("sos", [transformed](const Handle& h) { return sosOf(transformed(h)); }, kSosDoc)
        .def_property_readonly("normalised", normalised, kNormalisedDoc);
}

}  // namespace

void bindZerosPoles(py::module_& module) {
    py::class_<filter::ZerosPolesGain>(module, "ZerosPolesGain",
                                       "H(s) = gain prod(s - zeros) / prod(s - poles), as scipy's analogue zpk.")
        .def_property_readonly("poles", [](const filter::ZerosPolesGain& z) { return arrayOf(z.poles); })
        .def_property_readonly("zeros", [](const filter::ZerosPolesGain& z) { return arrayOf(z.zeros); })
        .def_readonly("gain", &filter::ZerosPolesGain::gain)
        .def_property_readonly("sos", &sosOf, kSosDoc)
        .def("__repr__", [](const filter::ZerosPolesGain& z) {
            return "ZerosPolesGain(" + std::to_string(z.zeros.size()) + " zeros, " + std::to_string(z.poles.size()) +
                   " poles)";
        });
    addFunctionOf<DesignHandle>(
        module, "Design", [](const DesignHandle& h) { return filter::transformedZerosPolesGain(h.design); },
        [](const DesignHandle& h) { return filter::normalisedZerosPolesGain(h.design); });
    addFunctionOf<CascadeHandle>(
        module, "Cascade", [](const CascadeHandle& h) { return filter::transformedZerosPolesGain(h.cascade); },
        [](const CascadeHandle& h) { return filter::normalisedZerosPolesGain(h.cascade.function); });
}

}  // namespace varnel::python
