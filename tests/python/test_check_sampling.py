"""The scheme check of rounded values and of yield trials against an
independent dense check that also visits the ladder's own natural
frequencies and transmission zeros (ladder_reference.py): a notch moved
into the pass band, or a narrow transmission peak opened in the stop band,
must fail the check at its own frequency."""

import math

import numpy as np
import pytest

import ladder_reference as reference

BAND_REJECT = ["--approximation", "elliptic", "--response", "bandreject", "--pass-db", "-0.26", "--stop-db", "-17.7",
               "--edges", "4272615,4758938,21797410,247293900"]

ROUNDED = {
    # An E6 notch lands in the pass band at 41.1485 Hz.
    "elliptic high-pass, E6": (["--approximation", "elliptic", "--response", "highpass", "--pass-db", "-0.21",
                                "--stop-db", "-2", "--edges", "1.54535,36.79644", "--order", "8", "--series", "E6",
                                "--check-pass-db", "-1"], "pass", 41.1485),
    # The E48 ladder passes 10.1068 MHz in its stop band.
    "elliptic band-reject, E48": ([*BAND_REJECT, "--series", "E48", "--check-pass-db", "-3", "--check-stop-db", "-17"],
                                  "stop", 10.1068e6),
}


def rounded_elements(record):
    standard = record["analysis"]["standardValues"]["elements"]
    return [dict(element, value=part["standard"]) for element, part in zip(record["elements"], standard)]


@pytest.mark.parametrize("name", ROUNDED)
def test_rounded_values_fail_at_the_frequency_of_their_notch_or_peak(tool, name):
    arguments, band, where_hz = ROUNDED[name]
    record = tool.record(*arguments)
    ours = record["analysis"]["standardValues"]["check"]
    worst, worst_hz, least, least_hz = reference.check(rounded_elements(record), record["rinOhm"],
                                                        record["routOhm"], record["requirements"]["response"],
                                                        record["requirements"]["edgesHz"])
    assert not ours["passes"]
    if band == "pass":
        # A lossless notch: infinite loss at a frequency both find alike.
        assert ours["worstPassDb"] < -80 and worst > 80
        assert ours["worstPassHz"] == pytest.approx(where_hz, rel=1e-5)
        assert ours["worstPassHz"] == pytest.approx(worst_hz, rel=1e-8)
    else:
        assert -ours["leastStopDb"] == pytest.approx(least, abs=1e-4)
        assert ours["leastStopHz"] == pytest.approx(where_hz, rel=1e-5)
        assert ours["leastStopHz"] == pytest.approx(least_hz, rel=1e-8)


def wilson(passing, trials, z=3.29):
    """The 99.9 % Wilson interval of a share."""
    p = passing / trials
    centre = (p + z * z / (2 * trials)) / (1 + z * z / trials)
    half = z / (1 + z * z / trials) * math.sqrt(p * (1 - p) / trials + z * z / (4 * trials * trials))
    return centre - half, centre + half


def test_band_reject_yield_agrees_with_an_independent_monte_carlo(tool):
    record = tool.record(*BAND_REJECT, "--tolerance", "L=1%,C=1%", "--trials", "2000", "--check-pass-db", "-1",
                         "--check-stop-db", "-15")
    ours = record["analysis"]["yield"]
    nominal = record["elements"]
    rng = np.random.default_rng(29)
    trials, passing = 200, 0
    for _ in range(trials):
        drawn = [dict(e, value=e["value"] * (1 + rng.uniform(-0.01, 0.01))) for e in nominal]
        worst, _, least, _ = reference.check(drawn, record["rinOhm"], record["routOhm"], "bandreject",
                                             record["requirements"]["edgesHz"], dense=5_000)
        passing += worst <= 1 and least >= 15
    low, high = wilson(passing, trials)
    ours_low, ours_high = wilson(ours["passing"], ours["trials"])
    assert ours_low <= high and low <= ours_high, (ours["passing"], passing)
    # A check blind to the narrow peaks passes about one trial in twelve.
    assert ours["yield"] < 0.05
