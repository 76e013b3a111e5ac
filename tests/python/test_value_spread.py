"""The report's spread of values, largest to smallest, against the element
list of the design record."""

import re

import pytest

NARROW_BAND_PASS = ["--response", "bandpass", "--pass-db", "-0.1", "--stop-db", "-30", "--edges",
                    "10.583M,10.6466M,10.7536M,10.8183M"]


@pytest.mark.parametrize("arguments", [NARROW_BAND_PASS, [*NARROW_BAND_PASS, "--ladder", "coupled"],
                                       ["--approximation", "elliptic", "--edges", "1k,1.3k"]],
                         ids=["plain band-pass ladder", "coupled resonators", "elliptic low-pass"])
def test_spread_is_the_largest_value_of_a_kind_over_the_smallest(tool, arguments):
    record = tool.record(*arguments)
    report = tool.run(*arguments).stdout
    line = re.search(r"^Spread of values, largest to smallest: (.*)$", report, re.M).group(1)
    for kind, symbol in (("inductor", "L"), ("capacitor", "C")):
        values = [e["value"] for e in record["elements"] if e["kind"] == kind]
        ratio = float(re.search(symbol + r" ([0-9.e+]+):1", line).group(1))
        assert ratio == pytest.approx(max(values) / min(values), rel=1e-3)


def test_plain_narrow_band_pass_ladder_shows_its_unbuildable_spread(tool):
    # The fifth-order ladder: 147 uH beside 5.4 nH, some 27 000 to one.
    line = re.search(r"^Spread of values.*$", tool.run(*NARROW_BAND_PASS).stdout, re.M).group(0)
    assert float(re.search(r"L ([0-9.e+]+):1", line).group(1)) > 1e4
