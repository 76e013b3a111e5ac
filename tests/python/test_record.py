"""The module designs what varnel-design designs: the same record to the
last character, read back to the same design, and the same analysis."""

import json

import pytest
import varnel

from designs import DESIGNS


@pytest.mark.parametrize("name", DESIGNS)
def test_record_is_varnel_designs_own(tool, name):
    keywords, arguments = DESIGNS[name]
    assert varnel.design(**keywords).to_json() == tool.record_text(*arguments)


@pytest.mark.parametrize("name", DESIGNS)
def test_record_reads_back_to_the_same_design(name):
    keywords, _ = DESIGNS[name]
    text = varnel.design(**keywords).to_json()
    again = varnel.from_json(text)
    assert again.to_json() == text
    assert [e.value for e in again.elements] == [e.value for e in varnel.design(**keywords).elements]


def test_elements_are_the_records_elements(tool):
    keywords, arguments = DESIGNS["passive chebyshev bandpass, 600 ohm"]
    record = tool.record(*arguments)
    elements = varnel.design(**keywords).elements
    assert [(e.designator, e.kind, e.value, e.unit) for e in elements] == [
        (e["designator"], e["kind"], e["value"], e["unit"]) for e in record["elements"]]


@pytest.mark.parametrize("name", ["passive inverse-chebyshev bandpass Pi, 600 ohm", "passive elliptic bandreject"])
def test_joined_resonators_are_the_records(tool, name):
    keywords, arguments = DESIGNS[name]
    design = varnel.design(**keywords)
    joined = {"series": varnel.Joining.Series, "parallel": varnel.Joining.Parallel}
    assert [(e.designator, e.joining) for e in design.elements] == [
        (e["designator"], joined.get(e.get("joinedWithArm"), varnel.Joining.Single))
        for e in tool.record(*arguments)["elements"]]
    pieces = [e for e in design.result.elements if e.joining != varnel.Joining.Single]
    assert len(pieces) == 2 and pieces[0].index == pieces[1].index
    how = "series" if pieces[0].joining == varnel.Joining.Series else "parallel"
    assert repr(design.result).count(f"in {how} with the arm's other resonator") == 2


@pytest.mark.parametrize("name, series", [
    ("passive chebyshev bandpass, 600 ohm", "E24"),
    ("passive elliptic lowpass, estimated even order", "L=E12,C=E24"),
    ("passive inverse-chebyshev bandpass Pi, 600 ohm", "e24"),
    ("active chebyshev lowpass, equal resistors", "R=E96,C=E12")])
def test_analysis_is_varnel_designs_own(tool, name, series):
    keywords, arguments = DESIGNS[name]
    tolerance = "C=5%,R=1%" if keywords.get("filter") == "active" else "L=5%,C=5%"
    analysis = tool.record(*arguments, "--series", series, "--tolerance", tolerance, "--trials", "300",
                           "--seed", "7", "--check-pass-db", "-1.5")["analysis"]
    design = varnel.design(**keywords)

    exact = varnel.check_scheme(design, check_pass_db=-1.5)
    assert (-exact.worst_pass_attenuation_db, exact.worst_pass_hz, -exact.least_stop_attenuation_db,
            exact.pass_margin_db, exact.stop_margin_db, exact.passes) == (
        analysis["exact"]["worstPassDb"], analysis["exact"]["worstPassHz"], analysis["exact"]["leastStopDb"],
        analysis["exact"]["passMarginDb"], analysis["exact"]["stopMarginDb"], analysis["exact"]["passes"])

    rounded = varnel.standard_values(design, series)
    assert [e.value for e in rounded.elements] == [e["standard"] for e in analysis["standardValues"]["elements"]]
    assert varnel.check_scheme(rounded, check_pass_db=-1.5).passes == analysis["standardValues"]["check"]["passes"]

    percent = {kind: float(value.rstrip("%")) for kind, value in (item.split("=") for item in tolerance.split(","))}
    run = varnel.tolerance_yield(rounded, percent, trials=300, seed=7, check_pass_db=-1.5)
    assert (run.trials, run.passing, run.yield_fraction, list(run.yield95)) == (
        analysis["yield"]["trials"], analysis["yield"]["passing"], analysis["yield"]["yield"],
        analysis["yield"]["yield95"])
    assert -run.worst_pass_attenuation_db.p50 == analysis["yield"]["worstPassDb"]["p50"]


def test_a_record_of_designer_reads_like_varnel_designs(tool, tmp_path):
    record = json.loads(varnel.design(edges_hz=(1e3, 2e3)).to_json())
    record["choices"]["order"] = 7
    record["choices"]["orderChosen"] = True
    path = tmp_path / "NAME.JSON"
    path.write_text(json.dumps(record))
    assert varnel.from_json(path.read_text()).to_json() == tool.record_text("--from", str(path))
