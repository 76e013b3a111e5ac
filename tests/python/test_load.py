"""Ladders ending in the load asked for (--load, load_ohm=): the ladder's
own element values meet the scheme between Rin and the asked Rout on the
independent chain-matrix check (ladder_reference.py, numpy) and in ngspice
from the written netlist."""

import re
import shutil
import subprocess

import numpy as np
import pytest

import ladder_reference as reference
import varnel

LOADS = {
    # The 8th-order elliptic low-pass, 67.77 ohm without --load.
    "elliptic low-pass, order 8, 50 to 50": ["--approximation", "elliptic", "--pass-db", "-0.5", "--stop-db", "-60",
                                            "--edges", "1k,1.3k", "--order", "8", "--load", "50"],
    "chebyshev low-pass, order 6, 50 to 50": ["--pass-db", "-0.5", "--stop-db", "-40", "--edges", "1k,2.2k",
                                             "--order", "6", "--load", "50"],
    "elliptic band-pass, estimated, 50 to 50": ["--approximation", "elliptic", "--response", "bandpass", "--pass-db",
                                               "-0.2", "--stop-db", "-50", "--edges", "8M,9.5M,10.5M,12.5M",
                                               "--load", "50"],
    "chebyshev high-pass, order 4, Pi, 50 to 20": ["--response", "highpass", "--pass-db", "-1", "--stop-db", "-30", "--edges",
                                                  "1k,2.5k", "--order", "4", "--ladder", "pi", "--load", "20"],
    "butterworth low-pass, 50 to 100": ["--approximation", "butterworth", "--pass-db", "-1", "--stop-db", "-30",
                                       "--edges", "1k,3k", "--load", "100"],
}


def ngspice_edge_gains(netlist):
    run = subprocess.run(["ngspice", "-b", str(netlist)], capture_output=True, text=True, check=True, timeout=60)
    return {int(k): float(v) for k, v in re.findall(r"att_f(\d) = ([-+0-9.eE]+)", run.stdout)}


@pytest.mark.parametrize("name", LOADS)
def test_ladder_ends_in_the_asked_load_and_meets_its_scheme(tool, name, tmp_path):
    arguments = LOADS[name]
    netlist = tmp_path / "filter.cir"
    record = tool.record(*arguments, "--spice", str(netlist))
    asked = float(arguments[arguments.index("--load") + 1])
    assert record["routOhm"] == asked and record["rinOhm"] == 50
    requirements = record["requirements"]
    edges = requirements["edgesHz"]
    worst, _, least, _ = reference.check(record["elements"], record["rinOhm"], record["routOhm"],
                                         requirements["response"], edges)
    assert worst <= -requirements["passAttenuationDb"] + 1e-6
    assert least >= -requirements["stopAttenuationDb"] - 1e-6

    if shutil.which("ngspice"):
        gains = ngspice_edge_gains(netlist)
        arms = reference.arms_of(record["elements"])
        expected = -reference.loss_db(arms, record["rinOhm"], record["routOhm"], edges)
        assert [gains[k + 1] for k in range(len(edges))] == pytest.approx(list(expected), abs=1e-6)


def test_python_keyword_gives_the_command_lines_ladder(tool):
    record = tool.record(*LOADS["elliptic low-pass, order 8, 50 to 50"])
    design = varnel.design(approximation="elliptic", pass_db=-0.5, stop_db=-60, edges_hz=(1e3, 1.3e3), order=8,
                           load_ohm=50)
    assert design.options.passive.load_ohm == 50 and design.result.load_ohm == 50
    assert [e.value for e in design.elements] == [e["value"] for e in record["elements"]]


def test_mismatch_loss_is_the_flat_loss_at_dc(tool):
    # A Butterworth ladder from 50 to 100 ohm loses 10 log10(9 / 8) dB at DC.
    record = tool.record(*LOADS["butterworth low-pass, 50 to 100"])
    arms = reference.arms_of(record["elements"])
    assert reference.loss_db(arms, 50, 100, [1e-3])[0] == pytest.approx(10 * np.log10(9 / 8), abs=1e-9)


@pytest.mark.parametrize("arguments, message", [
    (["--order", "6", "--load", "20"], "--load: an even-order T ladder ends in a load of at least its source "
                                       "resistance; choose the Pi ladder or an odd order"),
    (["--pass-db", "-0.1", "--load", "100"], "--load: a load of 100 ohm behind a source of 50 ohm loses 0.511525 dB "
                                            "by mismatch, more than the pass-band loss allows"),
])
def test_load_that_cannot_be_had_is_refused_in_one_line(tool, arguments, message):
    assert tool.refusal("--edges", "1k,2k", *arguments) == message
