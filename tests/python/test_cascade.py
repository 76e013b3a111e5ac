"""The active cascades of varnel.design_cascade are varnel-design's
(--filter active without --topology sallen-key-chain): the same sections,
targets and parts to the last digit, the same analysis; the response of
ideal op-amps is scipy's closed form of the approximation."""

import json

import numpy as np
import pytest
import varnel
from scipy import signal

from test_response import low_pass_prototype, transfer

CASCADES = {
    "elliptic lowpass, order 7": (
        dict(approximation="elliptic", order=7, edges_hz=(1e3, 1.5e3)),
        ["--approximation", "elliptic", "--order", "7", "--edges", "1k,1.5k"]),
    "elliptic lowpass, estimated even order": (
        dict(approximation="elliptic", stop_db=-50, edges_hz=(1e3, 1.3e3)),
        ["--approximation", "elliptic", "--stop-db", "-50", "--edges", "1k,1.3k"]),
    "chebyshev bandpass in mfb sections": (
        dict(response="bandpass", order=3, topology="mfb", edges_hz=(1e3, 2e3, 3e3, 5e3)),
        ["--response", "bandpass", "--order", "3", "--topology", "mfb", "--edges", "1k,2k,3k,5k"]),
    "inverse-chebyshev bandreject, biquads": (
        dict(approximation="inverse-chebyshev", response="bandreject", topology="biquad",
             edges_hz=(1e3, 2e3, 3e3, 5e3)),
        ["--approximation", "inverse-chebyshev", "--response", "bandreject", "--topology", "biquad", "--edges",
         "1k,2k,3k,5k"]),
    "butterworth highpass, equal parts, E12 from 22 nF, real op-amps": (
        dict(approximation="butterworth", response="highpass", topology="sallen-key-equal", value=22e-9,
             cap_series="E12", gbw_hz=1e6, slew_v_per_us=0.5, edges_hz=(1e3, 3e3)),
        ["--approximation", "butterworth", "--response", "highpass", "--topology", "sallen-key-equal", "--value",
         "22n", "--cap-series", "E12", "--gbw", "1MHz", "--slew", "0.5", "--edges", "1k,3k"]),
}

TOPOLOGY_WORDS = {
    varnel.SectionTopology.SallenKeyUnity: "Sallen-Key",
    varnel.SectionTopology.SallenKeyEqual: "equal-component Sallen-Key",
    varnel.SectionTopology.MultipleFeedback: "multiple-feedback",
    varnel.SectionTopology.TowThomas: "Tow-Thomas",
    varnel.SectionTopology.FirstOrderRc: "buffered RC",
}
SHAPE_WORDS = {
    varnel.SectionShape.LowPass: "low-pass",
    varnel.SectionShape.HighPass: "high-pass",
    varnel.SectionShape.BandPass: "band-pass",
    varnel.SectionShape.Notch: "notch",
    varnel.SectionShape.FirstOrderLowPass: "first-order low-pass",
    varnel.SectionShape.FirstOrderHighPass: "first-order high-pass",
}


def sections_as_recorded(cascade):
    return [{"topology": TOPOLOGY_WORDS[s.topology], "shape": SHAPE_WORDS[s.shape], "f0Hz": s.f0_hz, "q": s.q,
             "notchHz": s.notch_hz, "gain": s.gain,
             "parts": [{"name": p.name, "value": p.value, "unit": "ohm" if p.kind == varnel.PartKind.Resistor else "F"}
                       for p in s.parts]}
            for s in cascade.sections]


def check_as_recorded(check):
    return {"worstPassDb": -check.worst_pass_attenuation_db, "worstPassHz": check.worst_pass_hz,
            "leastStopDb": -check.least_stop_attenuation_db, "leastStopHz": check.least_stop_hz,
            "passMarginDb": check.pass_margin_db, "stopMarginDb": check.stop_margin_db, "passes": check.passes}


@pytest.mark.parametrize("name", CASCADES)
def test_cascade_and_its_analysis_are_varnel_designs_own(tool, name):
    keywords, arguments = CASCADES[name]
    record = tool.record("--filter", "active", *arguments, "--series", "R=E96,C=E12", "--tolerance", "R=1%,C=5%",
                         "--trials", "200", "--seed", "3")
    cascade = varnel.design_cascade(**keywords)
    assert (cascade.order, cascade.estimate.order, cascade.gbw_hz, cascade.slew_v_per_us * 1e6,
            cascade.reference_gain) == (record["order"], record["estimatedOrder"], record["gbwHz"],
                                        record["slewVoltsPerSecond"], record["referenceGain"])
    assert sections_as_recorded(cascade) == record["sections"]

    analysis = record["analysis"]
    assert check_as_recorded(varnel.check_scheme(cascade)) == analysis["exact"]
    rounded = varnel.standard_values(cascade, "R=E96,C=E12")
    assert sections_as_recorded(rounded) == analysis["standardValues"]["sections"]
    assert check_as_recorded(varnel.check_scheme(rounded)) == analysis["standardValues"]["check"]
    run = varnel.tolerance_yield(rounded, {"R": 1, "C": 5}, trials=200, seed=3)
    assert (run.trials, run.passing, run.yield_fraction, list(run.yield95)) == (
        analysis["yield"]["trials"], analysis["yield"]["passing"], analysis["yield"]["yield"],
        analysis["yield"]["yield95"])


@pytest.mark.parametrize("name", ["elliptic lowpass, order 7", "chebyshev bandpass in mfb sections"])
def test_ideal_cascade_has_the_closed_form_loss(name):
    cascade = varnel.design_cascade(**CASCADES[name][0])
    b, a = low_pass_prototype(cascade)
    estimate = cascade.estimate
    if cascade.requirements.response == varnel.Response.LowPass:
        b, a = signal.lp2lp(b, a, 2 * np.pi * estimate.low_pass_edge_hz)
    else:
        b, a = signal.lp2bp(b, a, 2 * np.pi * np.sqrt(estimate.centre_hz_squared), 2 * np.pi * estimate.bandwidth_hz)
    edges = cascade.requirements.edges_hz
    hz = np.geomspace(edges[0] / 10, edges[-1] * 10, 700)
    got = varnel.response(cascade, hz)
    np.testing.assert_allclose(10 ** (-got.attenuation_db / 20), np.abs(transfer(b, a, hz)), rtol=1e-7, atol=1e-12)


def test_the_op_amps_gain_bandwidth_moves_the_response():
    ideal = varnel.design_cascade(response="highpass", order=4, edges_hz=(1e3, 3e3))
    slow = varnel.design_cascade(response="highpass", order=4, edges_hz=(1e3, 3e3), gbw_hz=100e3)
    hz = [30e3]
    assert varnel.response(slow, hz).attenuation_db[0] > varnel.response(ideal, hz).attenuation_db[0] + 0.1


@pytest.mark.parametrize("keywords, message", [
    (dict(order=21, edges_hz=(1e3, 2e3)), "order: allowed is 1 to 20 for an active cascade"),
    (dict(topology="cauer", edges_hz=(1e3, 2e3)),
     "topology: allowed are auto|sallen-key|sallen-key-equal|mfb|biquad, not 'cauer'"),
    (dict(value=0.1, edges_hz=(1e3, 2e3)),
     "value: a cascade's capacitors take farads above 0 and below 10 mF, such as 10e-9"),
    (dict(cap_series="E7", edges_hz=(1e3, 2e3)), "cap_series: allowed are E6|E12|E24|E48|E96|E192, not 'E7'"),
    (dict(edges_hz=(1e3, 2e6)), "edges_hz: allowed is 2 increasing frequencies above 0 and below 1 MHz"),
    (dict(gbw_hz=0, edges_hz=(1e3, 2e3)), "gbw_hz: allowed is from 1 Hz to below 1 THz"),
    (dict(gbw_hz=1e-30, edges_hz=(1e3, 2e3)), "gbw_hz: allowed is from 1 Hz to below 1 THz"),
])
def test_bad_arguments_are_refused_in_one_line(keywords, message):
    with pytest.raises(ValueError) as refused:
        varnel.design_cascade(**keywords)
    assert str(refused.value) == message


@pytest.mark.parametrize("keywords, options", [
    (dict(edges_hz=(1e3, 1.01e3), stop_db=-90), ["--edges", "1k,1.01k", "--stop-db", "-90"]),
    # A Bessel function meets no stop edge this close at any order: words, not a number.
    (dict(approximation="bessel", edges_hz=(1e3, 2e3)), ["--approximation", "bessel", "--edges", "1k,2k"]),
], ids=["order 84", "beyond counting"])
def test_a_scheme_beyond_order_20_is_a_design_error(tool, keywords, options):
    with pytest.raises(varnel.DesignError) as failed:
        varnel.design_cascade(**keywords)
    refusal = tool.refusal("--filter", "active", *options)
    assert "32767" not in refusal
    assert str(failed.value) == refusal.replace("--order", "order=")


def test_notes_are_varnel_designs_warnings(tool):
    cascade = varnel.design_cascade(approximation="elliptic", edges_hz=(1e3, 1.5e3), gbw_hz=1e6, slew_v_per_us=0.01)
    report = tool.run("--filter", "active", "--approximation", "elliptic", "--edges", "1k,1.5k", "--gbw", "1MHz",
                      "--slew", "0.01").stdout
    warnings = [line for line in report.splitlines() if line.startswith("Warning: section ")]
    kinds = {varnel.CascadeNoteKind.GainBandwidth: "GBW", varnel.CascadeNoteKind.SlewRate: "slew rate",
             varnel.CascadeNoteKind.ResistorRange: "resistor"}
    assert len(cascade.notes) == len(warnings) >= 2
    for note, warning in zip(cascade.notes, warnings):
        assert warning.startswith(f"Warning: section {note.section}: ") and kinds[note.kind] in warning


@pytest.mark.parametrize("name", CASCADES)
def test_design_of_an_active_filter_is_varnel_designs_cascade_and_its_record(tool, name):
    keywords, arguments = CASCADES[name]
    text = tool.record_text("--filter", "active", *arguments)
    cascade = varnel.design(filter="active", **keywords)
    assert isinstance(cascade, varnel.Cascade)
    assert cascade.to_json() == varnel.design_cascade(**keywords).to_json() == text
    read = varnel.from_json(text)
    assert isinstance(read, varnel.Cascade) and read.to_json() == text
    assert sections_as_recorded(read) == sections_as_recorded(cascade)
    hz = np.geomspace(100, 100e3, 50)
    np.testing.assert_array_equal(varnel.response(read, hz).attenuation_db, varnel.response(cascade, hz).attenuation_db)


def test_a_record_gives_its_own_part_values_not_designed_again(tool):
    record = tool.record("--filter", "active", "--order", "2", "--edges", "1k,2k")
    record["sections"][0]["parts"][0]["value"] = 10e3
    cascade = varnel.from_json(json.dumps(record))
    assert cascade.sections[0].parts[0].value == 10e3
    assert json.loads(cascade.to_json()) == record


@pytest.mark.parametrize("keywords, kind", [
    (dict(filter="active", edges_hz=(1e3, 2e3)), varnel.Cascade),
    (dict(filter="active", topology="mfb", edges_hz=(1e3, 2e3)), varnel.Cascade),
    (dict(filter="active", value=22e-9, gbw_hz=1e6, edges_hz=(1e3, 2e3)), varnel.Cascade),
    (dict(filter="active", topology="sallen-key-chain", edges_hz=(1e3, 2e3)), varnel.Design),
    (dict(filter="active", gain=2, edges_hz=(1e3, 2e3)), varnel.Design),
    (dict(filter="active", equal="c", value=10e-9, response="highpass", edges_hz=(1e3, 2e3)), varnel.Design),
    (dict(edges_hz=(1e3, 2e3)), varnel.Design),
])
def test_active_filters_are_cascades_unless_the_chain_is_asked_for(keywords, kind):
    assert type(varnel.design(**keywords)) is kind


@pytest.mark.parametrize("keywords, arguments", [
    (dict(gbw_hz=1e6, edges_hz=(1e3, 2e3)), ["--gbw", "1M", "--edges", "1k,2k"]),
    (dict(filter="active", gain=2, cap_series="E12", edges_hz=(1e3, 2e3)),
     ["--filter", "active", "--gain", "2", "--cap-series", "E12", "--edges", "1k,2k"]),
    (dict(filter="active", source_ohm=600, edges_hz=(1e3, 2e3)),
     ["--filter", "active", "--source", "600", "--edges", "1k,2k"]),
])
def test_options_of_another_kind_are_refused_as_varnel_design_refuses_them(tool, keywords, arguments):
    with pytest.raises(ValueError) as refused:
        varnel.design(**keywords)
    keyword = {"--gbw": "gbw_hz", "--cap-series": "cap_series", "--source": "source_ohm"}
    option, colon, rest = tool.refusal(*arguments).partition(": ")
    assert str(refused.value) == keyword[option] + colon + rest


def test_a_record_of_no_cascade_is_refused_as_varnel_design_refuses_it(tool, tmp_path):
    record = tool.record("--filter", "active", "--order", "2", "--edges", "1k,2k")
    record["sections"][0]["parts"][0]["name"] = "RQ"
    path = tmp_path / "record.json"
    path.write_text(json.dumps(record))
    with pytest.raises(ValueError) as refused:
        varnel.from_json(path.read_text())
    assert f"{path}: {refused.value}" == tool.refusal("--from", str(path))


def test_check_limits_bind_by_keyword_as_varnel_design_takes_them(tool):
    # Order 5 loses 45.3 dB at the stop edge: checked against -46 dB it
    # fails, where the limits swapped (-1.5 dB) would pass it.
    arguments = ["--approximation", "chebyshev", "--pass-db", "-1", "--stop-db", "-40", "--edges", "1k,2k"]
    record = tool.record("--filter", "active", *arguments, "--check-pass-db", "-1.5", "--check-stop-db", "-46")
    cascade = varnel.design_cascade(approximation="chebyshev", pass_db=-1, stop_db=-40, edges_hz=(1e3, 2e3))
    check = varnel.check_scheme(cascade, check_pass_db=-1.5, check_stop_db=-46)
    assert check_as_recorded(check) == record["analysis"]["exact"]
    assert check.pass_margin_db > 0 and check.stop_margin_db < 0 and not check.passes
