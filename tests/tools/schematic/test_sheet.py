"""The design sheet of varnel-design read back by poppler's pdftotext and
pdfinfo: two pages of the paper asked for, every part's designator and value
as text, the verdicts of the report, and no word drawn over another."""
import csv
import io
import re
import subprocess
import xml.etree.ElementTree as ET

import pytest

from test_schematic import VARNEL_DESIGN

SHEETS = {
    "elliptic band-pass of order 8, fitted E24, yield, A4": (
        ["--approximation", "elliptic", "--response", "bandpass", "--edges", "8MHz,9.5MHz,10.5MHz,12.5MHz",
         "--order", "8", "--series", "E24", "--fit", "--tolerance", "L=2%,C=2%", "--trials", "200"], "a4", (842, 595)),
    "Chebyshev high-pass Pi ladder, letter": (["--response", "highpass", "--edges", "1k,2k", "--ladder", "pi"],
                                              "letter", (792, 612)),
    "Sallen-Key chain, gain 2, nearest E12": (["--filter", "active", "--topology", "sallen-key-chain", "--edges",
                                               "1k,3k", "--gain", "2", "--series", "E12"], "a4", (842, 595)),
    "cascade band-pass, nearest E24, yield": (["--filter", "active", "--response", "bandpass", "--edges",
                                               "800,950,1050,1250", "--series", "E24", "--tolerance", "R=1%,C=5%",
                                               "--trials", "200"], "letter", (792, 612)),
}
PREFIX = {"f": 1e-15, "p": 1e-12, "n": 1e-9, "\u00b5": 1e-6, "m": 1e-3, "": 1, "k": 1e3, "M": 1e6, "G": 1e9}
UNIT = {"\u03a9": "ohm", "F": "F", "H": "H"}


def words_by_page(pdf):
    html = subprocess.run(["pdftotext", "-bbox", pdf, "-"], check=True, capture_output=True, text=True).stdout
    root = ET.fromstring(re.sub(r"<!DOCTYPE[^>]*>", "", html).replace('xmlns="http://www.w3.org/1999/xhtml"', ""))
    return [[(w.text, *(float(w.get(k)) for k in ("xMin", "yMin", "xMax", "yMax"))) for w in page.iter("word")]
            for page in root.iter("page")]


def overlapping(words):
    """Pairs of words whose boxes cross by more than a tenth of a point."""
    found = []
    words = sorted(words, key=lambda w: w[2])
    for i, a in enumerate(words):
        for b in words[i + 1:]:
            if b[2] >= a[4] - 0.1:
                break
            if min(a[3], b[3]) - max(a[1], b[1]) > 0.1 and min(a[4], b[4]) - max(a[2], b[2]) > 0.1:
                found.append((a[0], b[0]))
    return found


@pytest.mark.parametrize("options,paper,size", SHEETS.values(), ids=SHEETS.keys())
def test_sheet_holds_the_parts_the_verdicts_on_pages_of_the_paper_without_overlaps(tmp_path, options, paper, size):
    pdf, parts = tmp_path / "sheet.pdf", tmp_path / "parts.csv"
    report = subprocess.run([VARNEL_DESIGN, *options, "--paper", paper, "--sheet", pdf, "--parts", parts],
                            check=True, capture_output=True, text=True).stdout
    info = subprocess.run(["pdfinfo", pdf], check=True, capture_output=True, text=True).stdout
    assert re.search(r"^Pages:\s+2$", info, re.M)
    assert re.search(rf"^Page size:\s+{size[0]} x {size[1]} pts", info, re.M)

    text = subprocess.run(["pdftotext", "-raw", pdf, "-"], check=True, capture_output=True, text=True).stdout
    shown = {}
    for line in text.splitlines():
        match = re.fullmatch(r"(\S+) (-?[\d.]+(?:e[-+]?\d+)?) ([fpn\u00b5mkMG]?)(\u03a9|F|H)", line.strip())
        if match:
            shown[match[1]] = (float(match[2]) * PREFIX[match[3]], UNIT[match[4]])
    for row in csv.DictReader(io.StringIO(parts.read_text())):
        if row["unit"] == "op-amps":
            assert f"{row['designator']} {row['value']} op-amps" in text
            continue
        value, unit = shown[row["designator"]]
        assert unit == row["unit"] and value == pytest.approx(float(row["value"]), rel=5e-4), row["designator"]
    verdicts = re.findall(r"\b(PASS|FAIL)\b", report)
    assert verdicts and re.findall(r"\b(PASS|FAIL)\b", text) == verdicts, "the report's verdicts, in order"

    for page, words in enumerate(words_by_page(pdf), 1):
        assert not overlapping(words), f"page {page}: words drawn over one another"
