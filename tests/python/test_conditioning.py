"""Designs that cannot be built as written are refused in one line that
says why and names the highest well-conditioned order: a ladder whose
values, written to 7 digits, do not give its function, and an active
section whose Q no part can hold. The order named is checked
independently (ladder_reference.py: the written values' worst pass-band
and least stop-band losses within 0.01 dB of the exact values')."""

import pytest

import ladder_reference as reference

SCHEME = ["--approximation", "elliptic", "--response", "bandpass", "--pass-db", "-0.1", "--stop-db", "-3",
          "--edges", "1k,2k,3k,5k"]

REFUSED = {
    "elliptic band-pass of order 12": (
        [*SCHEME, "--order", "12"], 8,
        "order 12 is ill-conditioned: its values as written (7 digits) move the response by 0.69 dB, more than "
        "0.01 dB; use --order 8 or lower (the scheme needs 2)"),
    "active elliptic band-pass of huge Q": (
        [*SCHEME, "--filter", "active", "--order", "12"], 5,
        "order 12 is ill-conditioned: section 11 needs Q = 1.8e+07, beyond the 1000 that parts of 0.05 % can hold; "
        "use --order 5 or lower (the scheme needs 2)"),
}


def written(value):
    return float(f"{value:.6e}")


@pytest.mark.parametrize("name", REFUSED)
def test_ill_conditioned_design_is_refused_naming_an_order_that_holds(tool, tmp_path, name):
    arguments, highest, message = REFUSED[name]
    netlist = tmp_path / "filter.cir"
    assert tool.refusal(*arguments, "--spice", str(netlist)) == message
    assert not netlist.exists()
    record = tool.record(*[a if a != "12" else str(highest) for a in arguments])
    if "sections" in record:
        assert max(section["q"] for section in record["sections"]) <= 1000
        return
    edges, response = record["requirements"]["edgesHz"], record["requirements"]["response"]
    exact = reference.check(record["elements"], record["rinOhm"], record["routOhm"], response, edges)
    as_written = reference.check([dict(e, value=written(e["value"])) for e in record["elements"]], record["rinOhm"],
                                 written(record["routOhm"]), response, edges)
    assert abs(as_written[0] - exact[0]) <= 0.01 and abs(as_written[2] - exact[2]) <= 0.01
