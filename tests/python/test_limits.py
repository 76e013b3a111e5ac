"""Schemes at the program's limits meet their own scheme: an active scheme
that a first-order section meets gets a cascade of order 1, checked here
against the closed form of the RC section's loss, 10 log10(1 + (f / fc)^2)
(low-pass) or 10 log10(1 + (fc / f)^2) (high-pass), fc = 1 / (2 pi R C)."""

import math

import pytest

FIRST_ORDER = {
    "Butterworth low-pass": ("lowpass", "butterworth", "1k,20k"),
    "Chebyshev high-pass": ("highpass", "chebyshev", "1k,30k"),
}


@pytest.mark.parametrize("name", FIRST_ORDER)
def test_active_scheme_a_first_order_section_meets_gets_order_one(tool, name):
    response, family, edges = FIRST_ORDER[name]
    record = tool.record("--filter", "active", "--approximation", family, "--response", response, "--pass-db", "-3",
                         "--stop-db", "-20", "--edges", edges, "--check-pass-db", "-3")
    assert (record["order"], record["estimatedOrder"], len(record["sections"])) == (1, 1, 1)
    values = {part["name"][0]: part["value"] for part in record["sections"][0]["parts"]}
    fc = 1 / (2 * math.pi * values["R"] * values["C"])
    f1, f2 = record["edgesHz"][:2]

    def loss(f):
        return 10 * math.log10(1 + ((f / fc) if response == "lowpass" else (fc / f)) ** 2)

    pass_hz, stop_hz = (f1, f2) if response == "lowpass" else (f2, f1)
    exact = record["analysis"]["exact"]
    assert exact["passes"]
    assert -exact["worstPassDb"] == pytest.approx(loss(pass_hz), abs=1e-6) and loss(pass_hz) <= 3 + 1e-6
    assert -exact["leastStopDb"] == pytest.approx(loss(stop_hz), abs=1e-6) and loss(stop_hz) >= 20
