"""The KiCad schematic of varnel-design read back by a maintained
s-expression reader (sexpdata) and joined as KiCad joins it: wire ends that
meet, pins on wire ends, labels of one name, the ground symbols. The nets
must be the netlist's nodes, part by part, each label naming its node, and
every part must carry the parts list's designator and value."""
import csv
import io
import math
import re
import subprocess

import pytest
import sexpdata

from test_schematic import (DESIGNS, VARNEL_DESIGN, Joins, assert_same_connections, inside_subcircuit_removed,
                            netlist_elements, on_interior)


# Besides the drawings' designs, standard values: the schematic takes those
# the parts list and the netlist take.
CASES = {**DESIGNS,
         "elliptic band-pass of order 8, fitted E24": ["--approximation", "elliptic", "--response", "bandpass",
                                                       "--edges", "8MHz,9.5MHz,10.5MHz,12.5MHz", "--order", "8",
                                                       "--series", "E24", "--fit"],
         "cascade band-pass, nearest E24": ["--filter", "active", "--response", "bandpass", "--edges",
                                            "800,950,1050,1250", "--series", "E24"]}


def head(form):
    return form[0].value() if isinstance(form, list) and form and isinstance(form[0], sexpdata.Symbol) else None


def children(form, name):
    return [f for f in form if head(f) == name]


def child(form, name):
    found = children(form, name)
    assert len(found) == 1, f"one ({name} ...) in {head(form)}"
    return found[0]


def properties(symbol):
    return {p[1]: p[2] for p in children(symbol, "property")}


def library_pins(schematic):
    """lib_id -> pin number -> (x, y) in the library's coordinates."""
    pins = {}
    for symbol in children(child(schematic, "lib_symbols"), "symbol"):
        found = pins.setdefault(symbol[1], {})
        for unit in children(symbol, "symbol"):
            for pin in children(unit, "pin"):
                at = child(pin, "at")
                found[child(pin, "number")[1]] = (at[1], at[2])
    return pins


def on_sheet(at, pin):
    """A library pin placed by a symbol's (at x y angle): turned counter-
    clockwise, the library's y upwards, the sheet's downwards."""
    x, y, angle = at[1], at[2], math.radians(at[3])
    px = pin[0] * math.cos(angle) - pin[1] * math.sin(angle)
    py = pin[0] * math.sin(angle) + pin[1] * math.cos(angle)
    return (round((x + px) * 100), round((y - py) * 100))


def point(at):
    return (round(at[1] * 100), round(at[2] * 100))


def read_back(text):
    schematic = sexpdata.loads(text)
    assert head(schematic) == "kicad_sch" and child(schematic, "version")[1] == 20211123
    pins = library_pins(schematic)
    joins = Joins()
    wires = []
    for wire in children(schematic, "wire"):
        a, b = [(round(xy[1] * 100), round(xy[2] * 100)) for xy in child(wire, "pts")[1:]]
        assert a[0] == b[0] or a[1] == b[1], "a wire runs straight"
        wires.append((a, b))
        joins.join(a, b)
    parts = {}
    for symbol in children(schematic, "symbol"):
        fields = properties(symbol)
        at = child(symbol, "at")
        placed = {n: on_sheet(at, p) for n, p in pins[child(symbol, "lib_id")[1]].items()}
        if fields["Reference"].startswith("#PWR"):
            assert fields["Value"] == "GND"
            joins.join(placed["1"], "ground")
            continue
        assert fields["Reference"] not in parts, "no part is placed twice"
        parts[fields["Reference"]] = (child(symbol, "lib_id")[1], fields["Value"], placed)
    ends = {p for wire in wires for p in wire}
    for p in ends | {p for _, _, placed in parts.values() for p in placed.values()}:
        for wire in wires:
            assert not on_interior(p, wire), f"{p} sits inside a wire"
    labels = [(label[1], point(child(label, "at"))) for label in children(schematic, "label")]
    for name, at in labels:
        assert at in ends, f"label {name} sits on a wire's end"
        joins.join(at, "label " + name)
    for label in children(schematic, "global_label"):
        at = point(child(label, "at"))
        joins.join(at, "rail " + label[1])
    name = lambda p: "0" if joins.find(p) == joins.find("ground") else joins.find(p)
    return parts, labels, name


@pytest.mark.parametrize("options", CASES.values(), ids=CASES.keys())
def test_kicad_schematic_has_the_parts_list_and_the_netlists_connections(tmp_path, options):
    files = {kind: tmp_path / f"design.{kind}" for kind in ("kicad_sch", "cir", "csv")}
    subprocess.run([VARNEL_DESIGN, *options, "--kicad", files["kicad_sch"], "--spice", files["cir"], "--parts",
                    files["csv"]], check=True, capture_output=True)
    parts, labels, name = read_back(files["kicad_sch"].read_text())
    elements = netlist_elements(inside_subcircuit_removed(files["cir"].read_text()))
    assert sorted(parts) == sorted(elements), "the schematic has the netlist's parts"
    for row in csv.DictReader(io.StringIO(files["csv"].read_text())):
        if row["unit"] == "op-amps":
            assert sum(re.fullmatch(f"U{row['designator'][1:]}[A-Z]", d) is not None for d in parts) == int(row["value"])
            continue
        lib_id, value, _ = parts[row["designator"]]
        assert value == row["value"]
        assert lib_id == {"ohm": "Device:R", "F": "Device:C", "H": "Device:L"}[row["unit"]]

    nets, kinds = {}, {}
    for designator, (lib_id, value, placed) in parts.items():
        if lib_id.startswith("Amplifier_Operational:"):
            plus, minus, out = (name(placed[n]) for n in ("3", "4", "1"))
            assert (name(placed["5"]), name(placed["2"])) == (name("rail +V"), name("rail -V")), \
                f"{designator}: its supplies on the rails +V and -V"
            follower = elements[designator][2] == "0"  # a controlled source of unity gain
            if follower:
                assert minus == out, f"{designator}: a follower's inverting input is its output"
            nets[designator] = [plus, out] if follower else [plus, minus, out]
            kinds[designator] = {"data-kind": "amplifier" if follower else "opamp"}
        else:
            nets[designator] = [name(placed["1"]), name(placed["2"])]
            kinds[designator] = {}
    assert parts["Vsource"][1] == re.search(r"^Vsource \S+ \S+ (?:DC \S+ )?(AC \S+)", files["cir"].read_text(), re.M)[1]
    rails = {name("rail +V"), name("rail -V")}
    assert len(rails) == 2 and not rails & {n for pins in nets.values() for n in pins}, "the rails touch no signal"
    naming = assert_same_connections(elements, kinds, nets)
    for label, at in labels:
        assert naming[name(at)] == label, f"label {label} names its node"
