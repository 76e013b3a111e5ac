// The Python module `varnel`: the filter design library of VARNEL.

#include "python/bindings.h"

PYBIND11_MODULE(varnel, module) {
    module.doc() =
        "Analogue filter design: a doubly terminated LC ladder or designer's chain of Sallen-Key sections "
        "or an active cascade of op-amp sections (varnel.design; varnel.design_cascade for the cascade alone) from "
        "a tolerance scheme, its response as NumPy arrays (varnel.response), the check against "
        "the scheme (varnel.check_scheme), E-series values (varnel.standard_values, varnel.fit_standard_values), "
        "the parts that matter (varnel.sensitivities, varnel.worst_case) and the yield under part tolerances "
        "(varnel.tolerance_yield). Values are in SI base units: Hz, ohm, H, F, s; losses in dB.";
    varnel::python::bindEnums(module);
    varnel::python::bindTypes(module);
    varnel::python::bindDesign(module);
    varnel::python::bindCascade(module);
    varnel::python::bindAnalyses(module);
    varnel::python::bindTimeAndPorts(module);
    varnel::python::bindNoise(module);
    varnel::python::bindBuildable(module);
    varnel::python::bindZerosPoles(module);
    module.attr("__version__") = VARNEL_VERSION;
    varnel::python::bindKeywordHelp(module);
}
