"""The LTspice schematic of varnel-design read back line by line and joined
as LTspice joins it: wire ends that meet, pins on wire ends, flags of one
name ("0" is ground). The nets must be the netlist's nodes, part by part,
each flag naming its node; every part carries the parts list's designator
and value; every line follows the format's grammar."""
import csv
import io
import re
import subprocess

import pytest

from test_kicad import CASES
from test_schematic import VARNEL_DESIGN, Joins, assert_same_connections, inside_subcircuit_removed, \
    netlist_elements, on_interior

# The pins of LTspice's symbols as its library draws them, unturned.
PINS = {"res": {"1": (16, 16), "2": (16, 96)}, "cap": {"1": (16, 0), "2": (16, 64)},
        "ind": {"1": (16, 16), "2": (16, 96)}, "voltage": {"1": (0, 16), "2": (0, 96)},
        "opamp": {"+": (-32, 80), "-": (-32, 48), "out": (32, 64)}}

# The lines of a schematic file, word by word.
GRAMMAR = [r"Version 4", r"SHEET 1 \d+ \d+", r"WIRE -?\d+ -?\d+ -?\d+ -?\d+", r"FLAG -?\d+ -?\d+ \S+",
           r"SYMBOL \w+ -?\d+ -?\d+ [RM](0|90|180|270)", r"SYMATTR (InstName|Value) \S.*",
           r"TEXT -?\d+ -?\d+ (Left|Right|Center|Top|Bottom) \d [!;].*"]


def oriented(pin, orientation):
    """A pin turned by R0/R90/R180/R270 (a quarter clockwise on the screen,
    y downwards, each) after M mirrors x."""
    x, y = pin
    if orientation[0] == "M":
        x = -x
    for _ in range(int(orientation[1:]) // 90):
        x, y = -y, x
    return x, y


def read_back(text):
    lines = text.splitlines()
    assert lines[0] == "Version 4"
    for line in lines:
        assert any(re.fullmatch(rule, line) for rule in GRAMMAR), f"'{line}' follows the grammar"
    joins, wires, flags, parts = Joins(), [], [], {}
    symbol = None
    for line in lines:
        words = line.split()
        if words[0] == "WIRE":
            a, b = (int(words[1]), int(words[2])), (int(words[3]), int(words[4]))
            assert a[0] == b[0] or a[1] == b[1], "a wire runs straight"
            wires.append((a, b))
            joins.join(a, b)
        elif words[0] == "FLAG":
            flags.append((words[3], (int(words[1]), int(words[2]))))
        elif words[0] == "SYMBOL":
            x, y = int(words[2]), int(words[3])
            symbol = {"symbol": words[1],
                      "pins": {n: tuple(map(sum, zip((x, y), oriented(p, words[4]))))
                               for n, p in PINS[words[1]].items()}}
        elif words[0] == "SYMATTR":
            symbol[words[1]] = line.split(" ", 2)[2]
            if words[1] == "InstName":
                assert words[2] not in parts, "no part is placed twice"
                parts[words[2]] = symbol
    ends = {p for wire in wires for p in wire}
    for p in ends | {p for part in parts.values() for p in part["pins"].values()}:
        for wire in wires:
            assert not on_interior(p, wire), f"{p} sits inside a wire"
    for name, at in flags:
        assert at in ends, f"flag {name} sits on a wire's end"
        joins.join(at, "flag " + name)
    name = lambda p: "0" if joins.find(p) == joins.find("flag 0") else joins.find(p)
    return text, parts, flags, name


@pytest.mark.parametrize("options", CASES.values(), ids=CASES.keys())
def test_ltspice_schematic_has_the_parts_list_and_the_netlists_connections(tmp_path, options):
    files = {kind: tmp_path / f"design.{kind}" for kind in ("asc", "cir", "csv")}
    subprocess.run([VARNEL_DESIGN, *options, "--ltspice", files["asc"], "--spice", files["cir"], "--parts",
                    files["csv"]], check=True, capture_output=True)
    text, parts, flags, name = read_back(files["asc"].read_text())
    netlist = files["cir"].read_text()
    elements = netlist_elements(inside_subcircuit_removed(netlist))
    assert sorted(parts) == sorted(elements), "the schematic has the netlist's parts"
    for row in csv.DictReader(io.StringIO(files["csv"].read_text())):
        if row["unit"] == "op-amps":
            assert sum(re.fullmatch(f"U{row['designator'][1:]}[A-Z]", d) is not None for d in parts) == int(row["value"])
            continue
        part = parts[row["designator"]]
        assert part["Value"] == row["value"]
        assert part["symbol"] == {"ohm": "res", "F": "cap", "H": "ind"}[row["unit"]]
    assert parts["Vsource"]["Value"] == re.search(r"^Vsource \S+ \S+ (?:DC \S+ )?(AC \S+)", netlist, re.M)[1]
    assert "!" + re.search(r"^\.ac .*$", netlist, re.M)[0] in text, "the netlist's sweep is a directive"
    assert ("!.lib opamp.sub" in text) == any(p["symbol"] == "opamp" for p in parts.values())

    nets, kinds = {}, {}
    for designator, part in parts.items():
        pins = part["pins"]
        if part["symbol"] == "opamp":
            plus, minus, out = (name(pins[n]) for n in ("+", "-", "out"))
            follower = elements[designator][2] == "0"  # a controlled source of unity gain
            if follower:
                assert minus == out, f"{designator}: a follower's inverting input is its output"
            nets[designator] = [plus, out] if follower else [plus, minus, out]
            kinds[designator] = {"data-kind": "amplifier" if follower else "opamp"}
        else:
            nets[designator] = [name(pins["1"]), name(pins["2"])]
            kinds[designator] = {}
    naming = assert_same_connections(elements, kinds, nets)
    for flag, at in flags:
        assert naming[name(at)] == flag, f"flag {flag} names its node"
