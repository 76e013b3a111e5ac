"""The SVG schematic of varnel-design against its own parts list and netlist.

The drawing is read as geometry: wires are joined where their ends meet,
pins where they sit on a wire's end, ground symbols join the ground net. The
nets the drawing makes must be the netlist's nodes, part by part, and every
part of the parts list must be drawn once with its value.
"""
import csv
import io
import os
import re
import subprocess
import xml.etree.ElementTree as ET

import pytest

VARNEL_DESIGN = os.environ.get("VARNEL_DESIGN", "varnel-design")
SVG = "{http://www.w3.org/2000/svg}"

DESIGNS = {
    "elliptic low-pass, T ladder": ["--approximation", "elliptic", "--edges", "10MHz,13MHz", "--pass-db", "-0.5",
                                    "--stop-db", "-50"],
    "Chebyshev high-pass, Pi ladder": ["--response", "highpass", "--edges", "1k,2k", "--ladder", "pi"],
    "elliptic band-pass, joined resonators, T": ["--approximation", "elliptic", "--response", "bandpass", "--edges",
                                                 "8MHz,9.5MHz,10.5MHz,12.5MHz"],
    "elliptic band-pass, joined resonators, Pi": ["--approximation", "elliptic", "--response", "bandpass", "--edges",
                                                  "8MHz,9.5MHz,10.5MHz,12.5MHz", "--ladder", "pi"],
    "inverse Chebyshev band-reject ladder": ["--approximation", "inverse-chebyshev", "--response", "bandreject",
                                             "--edges", "800,950,1050,1250", "--stop-db", "-30"],
    "Sallen-Key chain low-pass, gain 2": ["--filter", "active", "--topology", "sallen-key-chain", "--edges", "1k,3k",
                                          "--gain", "2"],
    "Sallen-Key chain high-pass, unity gain": ["--filter", "active", "--topology", "sallen-key-chain", "--response",
                                               "highpass", "--edges", "1k,3k"],
    "cascade, elliptic low-pass (RC, notches)": ["--filter", "active", "--approximation", "elliptic", "--edges",
                                                 "1k,1.5k"],
    "cascade, multiple-feedback band-pass": ["--filter", "active", "--response", "bandpass", "--topology", "mfb",
                                             "--edges", "700,900,1100,1400", "--stop-db", "-20"],
    "cascade, equal-part Sallen-Key high-pass": ["--filter", "active", "--response", "highpass", "--topology",
                                                 "sallen-key-equal", "--edges", "1k,2k"],
    "cascade, biquads with real op-amps": ["--filter", "active", "--response", "bandpass", "--edges",
                                           "800,950,1050,1250", "--gbw", "1MHz"],
}


def run(tmp_path, options):
    files = {kind: tmp_path / f"design.{kind}" for kind in ("svg", "cir", "csv")}
    subprocess.run([VARNEL_DESIGN, *options, "--schematic", files["svg"], "--spice", files["cir"], "--parts",
                    files["csv"]], check=True, capture_output=True)
    return (ET.parse(files["svg"]).getroot(), files["cir"].read_text(), files["csv"].read_text())


def points(text):
    return [tuple(int(v) for v in p.split(",")) for p in text.split()]


class Joins:
    def __init__(self):
        self.parent = {}

    def find(self, p):
        self.parent.setdefault(p, p)
        while self.parent[p] != p:
            self.parent[p] = self.parent[self.parent[p]]
            p = self.parent[p]
        return p

    def join(self, a, b):
        self.parent[self.find(a)] = self.find(b)


def on_interior(p, wire):
    (x1, y1), (x2, y2) = wire
    if x1 == x2 == p[0]:
        return min(y1, y2) < p[1] < max(y1, y2)
    if y1 == y2 == p[1]:
        return min(x1, x2) < p[0] < max(x1, x2)
    return False


def drawn_nets(svg):
    """Every drawn part's pins as the ids of the nets the geometry makes."""
    joins = Joins()
    wires = []
    for line in svg.iter(SVG + "line"):
        a = (int(line.get("x1")), int(line.get("y1")))
        b = (int(line.get("x2")), int(line.get("y2")))
        assert a[0] == b[0] or a[1] == b[1], "a wire runs straight"
        wires.append((a, b))
        joins.join(a, b)
    parts = {}
    grounds = []
    for group in svg.iter(SVG + "g"):
        if group.get("class") == "ground":
            grounds.append(points(group.get("data-pins"))[0])
        elif group.get("class") == "part":
            parts[group.get("data-designator")] = group
    ends = {p for wire in wires for p in wire}
    pins = {d: points(g.get("data-pins")) for d, g in parts.items()}
    for p in ends | {p for ps in pins.values() for p in ps} | set(grounds):
        for wire in wires:
            assert not on_interior(p, wire), f"{p} sits inside a wire: a joint the reader cannot see"
    for p in grounds:
        joins.join(p, "ground")
    name = lambda p: "0" if joins.find(p) == joins.find("ground") else joins.find(p)
    return parts, {d: [name(p) for p in ps] for d, ps in pins.items()}


def netlist_elements(netlist):
    """Designator -> nodes as the drawing orders them (op-amps +, -, out)."""
    elements = {}
    for line in netlist.splitlines():
        if not line or line[0] in "*." or line.startswith("VARNEL"):
            continue
        words = line.split()
        name = words[0]
        nullor = re.fullmatch(r"(VN|FP|FM|FO)(\d+)_(\d+)", name)
        if nullor:
            # The ideal op-amp as a nullor: VN holds its inputs equal, FO
            # drives its output; FP and FM only return VN's current.
            designator = f"U{nullor[3]}{chr(ord('A') + int(nullor[2]) - 1)}"
            amp = list(elements.get(designator, ("amp", None, None, None)))
            if nullor[1] == "VN":
                amp[1], amp[2] = words[1], words[2]
            elif nullor[1] == "FO":
                amp[3] = words[2]
            elements[designator] = tuple(amp)
        elif name[0] in "XE" and "subckt" not in line:
            if name[0] == "X":
                plus, minus, out = words[1:4]
            else:
                out, _, plus, minus = words[1:5]
            match = re.fullmatch(r"[EX](\d+)_(\d+)", name)
            designator = f"U{match[2]}{chr(ord('A') + int(match[1]) - 1)}" if match else "U" + name[1:]
            elements[designator] = ("amp", plus, minus, out)
        elif name[0] in "RLCV":
            designator = re.sub(r"_(\d+)$", r".\1", name)
            elements[designator] = ("two", words[1], words[2])
    return elements


def inside_subcircuit_removed(netlist):
    return re.sub(r"\.subckt.*?\.ends\n", "", netlist, flags=re.S)


@pytest.mark.parametrize("options", DESIGNS.values(), ids=DESIGNS.keys())
def test_drawing_holds_every_part_once_and_the_netlists_connections(tmp_path, options):
    svg, netlist, parts_csv = run(tmp_path, options)
    drawn = [g for g in svg.iter(SVG + "g") if g.get("class") == "part"]
    designators = [g.get("data-designator") for g in drawn]
    assert len(designators) == len(set(designators)), "no part is drawn twice"
    parts, nets = drawn_nets(svg)
    for row in csv.DictReader(io.StringIO(parts_csv)):
        if row["unit"] == "op-amps":  # "U2,3,op-amps": section 2 has three
            section = row["designator"][1:]
            assert sum(re.fullmatch(f"U{section}[A-Z]", d) is not None for d in designators) == int(row["value"])
            continue
        group = parts[row["designator"]]
        assert (group.get("data-value"), group.get("data-unit")) == (row["value"], row["unit"])
    elements = netlist_elements(inside_subcircuit_removed(netlist))
    assert sorted(elements) == sorted(designators), "the drawing has the netlist's parts"
    assert_same_connections(elements, parts, nets)


def assert_same_connections(elements, parts, nets):
    """Names the drawing's nets by the netlist's nodes, one to one, from the
    parts whose pins are told apart (op-amps, the source) along the others,
    then checks every part against its element."""
    naming, named = {"0": "0"}, {"0": "0"}

    def bind(drawn, node):
        assert naming.setdefault(drawn, node) == node and named.setdefault(node, drawn) == drawn, \
            f"net {node} is drawn as two nets, or two nodes as one"

    pairs = {}
    for designator, element in elements.items():
        if element[0] == "amp":
            _, plus, minus, out = element
            expected = [plus, out] if parts[designator].get("data-kind") == "amplifier" and minus == "0" else \
                [plus, minus, out]
            assert len(nets[designator]) == len(expected), designator
            for drawn, node in zip(nets[designator], expected):
                bind(drawn, node)
        elif designator == "Vsource":
            for drawn, node in zip(nets[designator], element[1:]):
                bind(drawn, node)
        else:
            pairs[designator] = element[1:]
    progress = True
    while progress:
        progress = False
        for designator, nodes in pairs.items():
            a, b = nets[designator]
            for known, other in ((a, b), (b, a)):
                if known in naming and other not in naming:
                    assert naming[known] in nodes, designator
                    bind(other, nodes[1] if naming[known] == nodes[0] else nodes[0])
                    progress = True
    for designator, nodes in pairs.items():
        assert sorted(naming[n] for n in nets[designator]) == sorted(nodes), designator
    return naming
