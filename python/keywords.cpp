// A misspelt keyword argument ends in one line that names the keyword the
// caller most likely meant, instead of pybind11's list of every signature.
// Each function of the module is wrapped once it is bound: the keywords it
// takes are read from its signatures, the closest by difflib's ratio.

#include <pybind11/eval.h>

#include "python/bindings.h"

namespace varnel::python {

void bindKeywordHelp(py::module_& module) {
    py::dict scope;
    scope["module"] = module;
    py::exec(R"(
import difflib
import functools
import re


def keywords_of(function):
    """Every keyword of every signature in the function's docstring."""
    names = set()
    for signature in re.findall(r"^(?:\d+\. )?\w+\((.*)\) ->", function.__doc__ or "", flags=re.M):
        names.update(re.findall(r"(?:^|, )(\w+):", signature))
    return sorted(names)


def speaking(function):
    keywords = keywords_of(function)

    @functools.wraps(function)
    def call(*args, **kwargs):
        for name in kwargs:
            if name not in keywords:
                near = difflib.get_close_matches(name, keywords, n=1, cutoff=0.5)
                hint = f"; did you mean {near[0]}?" if near else f"; it takes {', '.join(keywords)}"
                raise TypeError(f"{function.__name__}(): no keyword {name}{hint}")
        return function(*args, **kwargs)

    return call


for name in dir(module):
    value = getattr(module, name)
    if type(value).__name__ == "builtin_function_or_method" and not name.startswith("_"):
        setattr(module, name, speaking(value))
)",
             scope);
}

}  // namespace varnel::python
