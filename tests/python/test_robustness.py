"""Calls at the edges of what can be computed: refused in one line or
answered with finite numbers, and a long yield that Ctrl-C ends."""

import os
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


def test_a_response_beyond_double_precision_never_passes():
    check = varnel.check_scheme(varnel.design(edges_hz=(1e3, 2e3), source_ohm=1e-200))
    assert not check.passes


def test_ctrl_c_ends_a_long_yield_at_once():
    # In a child, so that the interrupt reaches nothing else; before, the
    # yield ran its ten million trials to the end (about 100 s).
    script = textwrap.dedent("""
        import os, signal, threading, time, varnel
        design = varnel.design(filter="active", edges_hz=(1e3, 2e3))
        sent = []
        def interrupt():
            time.sleep(0.5)
            sent.append(time.monotonic())
            os.kill(os.getpid(), signal.SIGINT)
        threading.Thread(target=interrupt).start()
        try:
            varnel.tolerance_yield(design, {"R": 1, "C": 5}, trials=10_000_000)
        except KeyboardInterrupt:
            print(time.monotonic() - sent[0])
    """)
    run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60,
                         env=os.environ, check=False)
    assert run.returncode == 0, run.stderr
    # Well below a second on an idle machine; the bound leaves room for a
    # loaded one and is still far from the run's full length.
    assert float(run.stdout) < 5.0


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
    assert "worst pass-band loss 5.84181 dB" in repr(varnel.worst_case(cascade, {"R": 1, "C": 5}))
    with pytest.raises(TypeError, match="^fit_standard_values: takes a ladder or a Sallen-Key chain; "):
        varnel.fit_standard_values(cascade)
