"""Calls at the edges of what can be computed: refused in one line or
answered with finite numbers, and a long yield that Ctrl-C ends."""

import os
import re
import signal
import subprocess
import sys
import textwrap

import pytest
import varnel


@pytest.mark.parametrize("kind", ["passive", "active"])
def test_an_elliptic_order_beyond_its_modulus_names_the_highest_that_works(kind):
    # A ladder's scheme is refused as a bad value, a cascade's as a design error.
    with pytest.raises(ValueError if kind == "passive" else varnel.DesignError) as refused:
        varnel.design(filter=kind, approximation="elliptic", pass_db=-10, stop_db=-15, order=19, edges_hz=(1e3, 2e3))
    assert str(refused.value).endswith("cannot be computed for these losses (its poles fall onto the frequency "
                                       "axis); the highest order that can is 10")
    assert "boost" not in str(refused.value)
    highest = varnel.design(filter=kind, approximation="elliptic", pass_db=-10, stop_db=-15, order=10,
                            edges_hz=(1e3, 2e3))
    # The cascade's sections of Q near 10^7 meet the pass limit to a few
    # micro-decibels only; the ladder meets it.
    assert varnel.check_scheme(highest).passes or kind == "active"


# Each long call in a child, so that the interrupt reaches nothing else.
LONG_CALLS = {
    # Ten million trials: about 100 s to the end.
    "yield": 'varnel.tolerance_yield(varnel.design(filter="active", edges_hz=(1e3, 2e3)), {"R": 1, "C": 5}, '
             'trials=10_000_000)',
    # Coordinate descent over 20 sections of parts: minutes to the end.
    "fit": 'varnel.fit_standard_values(varnel.design(filter="active", edges_hz=(1e3, 1.2e3), order=20, '
           'gbw_hz=1e6), "E96")',
}


@pytest.mark.parametrize("call", LONG_CALLS.values(), ids=LONG_CALLS.keys())
def test_ctrl_c_ends_a_long_call_within_a_second(call):
    script = textwrap.dedent("""
        import os, signal, threading, time, varnel
        sent = []
        def interrupt():
            time.sleep(1.0)
            sent.append(time.monotonic())
            os.kill(os.getpid(), signal.SIGINT)
        threading.Thread(target=interrupt).start()
        try:
            CALL
        except KeyboardInterrupt:
            print(time.monotonic() - sent[0])
    """).replace("CALL", call)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=120,
                         env=os.environ, check=False)
    assert run.returncode == 0, run.stderr
    assert run.stdout, "the call ended before the interrupt"
    # Before, 0.5 to 1.9 s on a loaded machine; the caller's thread now
    # listens every 20 ms while the work runs beside it.
    assert float(run.stdout) < 1.0


DESIGN = dict(edges_hz=(1e3, 2e3))

REFUSED_CALLS = [
    ("response without frequencies", lambda: varnel.response(varnel.design(**DESIGN), None),
     "frequencies_hz: allowed are finite frequencies above 0 Hz, not a missing or undefined value (None or nan)"),
    ("stop limit above the pass limit",
     lambda: varnel.check_scheme(varnel.design(**DESIGN), check_pass_db=-1, check_stop_db=-0.5),
     "check_stop_db: allowed is a loss below check_pass_db (-1 dB), not '-0.5'"),
    ("order given as a truth value", lambda: varnel.design(order=True, **DESIGN),
     "order: allowed is a whole number, not True"),
]


@pytest.mark.parametrize("call, message", [c[1:] for c in REFUSED_CALLS], ids=[c[0] for c in REFUSED_CALLS])
def test_calls_that_make_no_sense_are_refused_in_words(call, message):
    with pytest.raises(ValueError) as refused:
        call()
    assert str(refused.value) == message


def test_a_function_without_a_ladder_is_a_design_error_in_varnel_designs_words(tool):
    with pytest.raises(varnel.DesignError) as failed:
        varnel.design(approximation="inverse-chebyshev", order=7, **DESIGN)
    assert str(failed.value) == tool.refusal("--approximation", "inverse-chebyshev", "--order", "7", "--edges", "1k,2k")
    assert "no LC ladder with positive elements" in str(failed.value)


def test_a_cascade_takes_sensitivities_and_worst_case_as_varnel_design_gives_them(tool):
    cascade = varnel.design(filter="active", **DESIGN)
    report = tool.run("--filter", "active", "--edges", "1k,2k", "--tolerance", "R=1%,C=5%").stdout.splitlines()
    table = report[report.index("  part   worst pass band  least stop band") + 1:]
    for found, line in zip(varnel.sensitivities(cascade), table):
        name, passing, _, stopping = line.split()[:4]
        assert found.designator == name
        assert found.worst_pass_db_per_percent == pytest.approx(float(passing), abs=5e-5)
        assert found.least_stop_db_per_percent == pytest.approx(float(stopping), abs=5e-5)
    worst = float(next(line for line in report if "worst pass-band attenuation" in line and "corner" in line).split()[3])
    assert varnel.worst_case(cascade, {"R": 1, "C": 5}).worst_pass_attenuation_db == pytest.approx(-worst, abs=5e-5)


def test_a_cascade_is_fitted_as_varnel_design_fits_it(tool):
    cascade = varnel.design(filter="active", **DESIGN)
    fitted = varnel.fit_standard_values(cascade, "E24", threads=1)
    report = tool.run("--filter", "active", "--edges", "1k,2k", "--series", "E24", "--fit").stdout
    assert isinstance(fitted.design, varnel.Cascade)
    assert fitted.margin_db >= fitted.nearest_margin_db
    # Every fitted part as the report lists it ("  R1.2   = 5.786704 kΩ").
    parts = [f"{part.name}.{k}" for k, section in enumerate(fitted.design.sections, 1) for part in section.parts]
    values = [part.value for section in fitted.design.sections for part in section.parts]
    listed = [re.fullmatch(r"  (\S+)\s+= ([0-9.]+) (.?)[ΩF]", line) for line in report.splitlines()]
    listed = [m.groups() for m in listed if m]
    scale = {"": 1, "p": 1e-12, "n": 1e-9, "µ": 1e-6, "k": 1e3, "M": 1e6}
    assert [name for name, _, _ in listed] == parts
    for value, (name, number, prefix) in zip(values, listed):
        assert value == pytest.approx(float(number) * scale[prefix], rel=1e-6), name
    check = varnel.check_scheme(fitted.design)
    assert fitted.margin_db == min(check.pass_margin_db, check.stop_margin_db)


@pytest.mark.parametrize("function, arguments", [("step_response", ([1e-3],)), ("port_response", ([1e3],))])
def test_analyses_of_a_ladder_refuse_a_cascade_as_a_bad_value(function, arguments):
    with pytest.raises(ValueError, match=f"^{function}: design: allowed is a passive ladder, not an active cascade$"):
        getattr(varnel, function)(varnel.design(filter="active", **DESIGN), *arguments)


BEYOND_DOUBLES = "the response of this design cannot be computed: its values lie too far apart for double precision"

# Found by a sweep of every numeric keyword over undefined, infinite, zero,
# negative and extreme values: each is what varnel-design refuses too.
OVERFLOWING = [
    ("tiny source", dict(source_ohm=1e-200, **DESIGN)),
    ("tiny source, band-pass", dict(response="bandpass", edges_hz=(1e3, 2e3, 3e3, 5e3), source_ohm=1e-300)),
    ("tiny source, elliptic", dict(approximation="elliptic", source_ohm=1e-200, **DESIGN)),
    ("pass edge near 0 Hz", dict(edges_hz=(1e-300, 2e3))),
    ("chain's edge near 0 Hz", dict(filter="active", topology="sallen-key-chain", edges_hz=(1e-200, 2e3))),
]


@pytest.mark.parametrize("keywords", [c[1] for c in OVERFLOWING], ids=[c[0] for c in OVERFLOWING])
def test_a_design_beyond_double_precision_is_refused(keywords):
    with pytest.raises(varnel.DesignError, match=f"^{BEYOND_DOUBLES}$"):
        varnel.design(**keywords)
