"""Bad input ends in an exception with varnel-design's one-line message, the
option named as the keyword argument."""

import json

import pytest
import varnel

from designs import CHAIN

# The same mistake as keyword arguments and as varnel-design's options.
REFUSED = [
    (dict(pass_db=0, edges_hz=(1e3, 2e3)), ["--pass-db", "0", "--edges", "1k,2k"]),
    (dict(stop_db=-0.5, edges_hz=(1e3, 2e3)), ["--stop-db", "-0.5", "--edges", "1k,2k"]),
    (dict(edges_hz=(2e3, 1e3)), ["--edges", "2k,1k"]),
    (dict(edges_hz=(1e3, 2e9)), ["--edges", "1k,2G"]),
    (dict(order=21, edges_hz=(1e3, 2e3)), ["--order", "21", "--edges", "1k,2k"]),
    (dict(source_ohm=10e3, edges_hz=(1e3, 2e3)), ["--source", "10k", "--edges", "1k,2k"]),
    (dict(filter="active", topology="sallen-key-chain", response="bandpass", edges_hz=(1e3, 2e3, 3e3, 4e3)),
     [*CHAIN, "--response", "bandpass", "--edges", "1k,2k,3k,4k"]),
    (dict(filter="active", topology="sallen-key-chain", approximation="elliptic", edges_hz=(1e3, 2e3)),
     [*CHAIN, "--approximation", "elliptic", "--edges", "1k,2k"]),
    (dict(filter="active", topology="sallen-key-chain", order=7, edges_hz=(1e3, 2e3)), [*CHAIN, "--order", "7", "--edges", "1k,2k"]),
    (dict(filter="active", gain=0, edges_hz=(1e3, 2e3)), [*CHAIN, "--gain", "0", "--edges", "1k,2k"]),
    (dict(filter="active", section_values=(1e-13,), edges_hz=(1e3, 2e3)),
     [*CHAIN, "--section-values", "0.1p", "--edges", "1k,2k"]),
    (dict(filter="active", topology="sallen-key-chain", source_ohm=50, edges_hz=(1e3, 2e3)),
     [*CHAIN, "--source", "50", "--edges", "1k,2k"]),
    (dict(gain=2, edges_hz=(1e3, 2e3)), ["--gain", "2", "--edges", "1k,2k"]),
]


def as_keyword(message):
    """varnel-design's message with its leading option named as the keyword."""
    option, colon, rest = message.partition(": ")
    return option[2:].replace("-", "_").replace("source", "source_ohm").replace("edges", "edges_hz") + colon + rest


@pytest.mark.parametrize("keywords, arguments", REFUSED, ids=[" ".join(a) for _, a in REFUSED])
def test_bad_input_is_refused_as_varnel_design_refuses_it(tool, keywords, arguments):
    with pytest.raises(ValueError) as refused:
        varnel.design(**keywords)
    assert str(refused.value) == as_keyword(tool.refusal(*arguments))


def test_a_scheme_beyond_the_highest_order_is_a_design_error(tool):
    with pytest.raises(varnel.DesignError) as failed:
        varnel.design(edges_hz=(1e3, 1.05e3), stop_db=-80)
    assert str(failed.value) == tool.refusal("--edges", "1k,1.05k", "--stop-db", "-80")
    assert str(failed.value).startswith("the scheme needs order ")


def test_section_equations_without_solution_say_why():
    with pytest.raises(varnel.NoSolutionError) as failed:
        varnel.design(filter="active", equal="c", edges_hz=(1e3, 3e3))
    assert isinstance(failed.value, varnel.DesignError)
    assert str(failed.value) == ("No solution for chosen values (the iteration did not settle within 200 steps). "
                                 "Try to change amplification or values of elements.")
    assert failed.value.no_solution.reason == varnel.NoSolutionReason.StepLimit


@pytest.mark.parametrize("call, message", [
    (lambda: varnel.design(edges_hz=(1e3, 2e3, 3e3)),
     "edges_hz: a lowpass filter needs 2 band edges in Hz, such as (1e3, 2e3)"),
    (lambda: varnel.design(approximation="cauer", edges_hz=(1e3, 2e3)),
     "approximation: allowed are chebyshev|butterworth|inverse-chebyshev|elliptic|bessel|legendre, not 'cauer'"),
    # The parts varnel-design chooses for the filter: equal resistors in a low-pass.
    (lambda: varnel.design(filter="active", section_values=(1e-9, 2e-9, 3e-9), edges_hz=(1e3, 2e3)),
     'section_values: one or two resistances, such as (22e3, 47e3) (chosen for this filter; equal="c" takes '
     'farads)'),
    (lambda: varnel.design(filter="active", topology="sallen-key-chain", value=20e-3, edges_hz=(1e3, 2e3)),
     'value: allowed is 0.9 ohm < R < 10 Gohm with equal resistors (chosen for this filter; equal="c" takes '
     'farads), not 0.02'),
    (lambda: varnel.design(filter="active", equal="c", section_values=(1e-9, 2e-9, 3e-9), edges_hz=(1e3, 2e3)),
     "section_values: one or two capacitances, such as (22e-9, 47e-9)"),
    (lambda: varnel.design(order=0, edges_hz=(1e3, 2e3)), "order: allowed is 1 to 20 for a passive filter"),
    (lambda: varnel.design(order=2 ** 70, edges_hz=(1e3, 2e3)), "order: allowed is 1 to 20 for a passive filter"),
    (lambda: varnel.design(order=4.5, edges_hz=(1e3, 2e3)), "order: allowed is a whole number, not 4.5"),
    (lambda: varnel.design(pass_db="-1", edges_hz=(1e3, 2e3)), "pass_db: allowed is a number, not '-1'"),
    (lambda: varnel.design(edges_hz="1k,2k"), "edges_hz: allowed is a sequence of numbers, not '1k,2k'"),
    (lambda: varnel.response(varnel.design(edges_hz=(1e3, 2e3)), [1e3, -5]),
     "frequencies_hz: allowed are finite frequencies above 0 Hz, not -5.000000"),
    (lambda: varnel.check_scheme(varnel.design(edges_hz=(1e3, 2e3)), check_pass_db=3),
     "check_pass_db: allowed is a loss in dB with -100 < DB < 0, such as -0.5, not '3'"),
    (lambda: varnel.tolerance_yield(varnel.design(edges_hz=(1e3, 2e3)), {"Q": 5}),
     "tolerances: allowed are L, C and R with 0 <= percent < 100, such as {'L': 5, 'C': 5, 'R': 1}, not 'Q': 5"),
    (lambda: varnel.tolerance_yield(varnel.design(edges_hz=(1e3, 2e3)), 5, trials=0),
     "trials: allowed is a whole number 1..10000000, not 0"),
    (lambda: varnel.from_json("{"), "not JSON"),
    (lambda: varnel.from_json(json.dumps({"format": "varnel-design-record", "version": 2})),
     "field version must be 1"),
])
def test_module_arguments_are_refused_in_one_line(call, message):
    with pytest.raises(ValueError) as refused:
        call()
    assert str(refused.value) == message


def test_a_series_is_refused_as_varnel_design_refuses_it(tool):
    design = varnel.design(edges_hz=(1e3, 2e3))
    for series in ("E7", "L=E12,C=E7"):
        with pytest.raises(ValueError) as refused:
            varnel.standard_values(design, series)
        assert str(refused.value) == as_keyword(tool.refusal("--edges", "1k,2k", "--series", series))


def test_positional_and_unknown_arguments_are_type_errors():
    with pytest.raises(TypeError):
        varnel.design((1e3, 2e3))
    with pytest.raises(TypeError):
        varnel.design(edges_hz=(1e3, 2e3), edges=(1e3, 2e3))


@pytest.mark.parametrize("call, message", [
    (lambda: varnel.design(edge_hz=(1e3, 2e3)), "design(): no keyword edge_hz; did you mean edges_hz?"),
    (lambda: varnel.design(edges_hz=(1e3, 2e3), aproximation="elliptic"),
     "design(): no keyword aproximation; did you mean approximation?"),
    (lambda: varnel.tolerance_yield(varnel.design(edges_hz=(1e3, 2e3)), 5, trails=10),
     "tolerance_yield(): no keyword trails; did you mean trials?"),
    (lambda: varnel.response(varnel.design(edges_hz=(1e3, 2e3)), frequencies_hz=[1e3], xyz=1),
     "response(): no keyword xyz; it takes design, frequencies_hz"),
])
def test_a_misspelt_keyword_names_the_nearest_in_one_line(call, message):
    with pytest.raises(TypeError) as refused:
        call()
    assert str(refused.value) == message
