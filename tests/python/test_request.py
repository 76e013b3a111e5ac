"""One design request behind every front end: each choice's names read back
to the same value through varnel-design, the record and the module, and the
same bad request is refused alike by each, in its own words."""

import json

import pytest
import varnel


CHOICES = [
    ("approximation", varnel.Approximation, dict(edges_hz=(1e3, 2e3)), "--edges", "1k,2k"),
    ("response", varnel.Response, dict(edges_hz=(1e3, 2e3, 3e3, 5e3)), "--edges", "1k,2k,3k,5k"),
    ("ladder", varnel.LadderForm, dict(edges_hz=(1e3, 2e3)), "--edges", "1k,2k"),
]


def lowpass_for(keyword, member):
    """Two band edges for low- and high-pass, four for the band filters."""
    if keyword == "response" and member.name in ("LowPass", "HighPass"):
        return dict(edges_hz=(1e3, 2e3)), "1k,2k"
    return None


@pytest.mark.parametrize("keyword, enum, keywords, edges_option, edges", CHOICES,
                         ids=[c[0] for c in CHOICES])
def test_every_member_reads_back_through_the_record_and_the_command_line(tool, keyword, enum, keywords,
                                                                          edges_option, edges):
    for member in enum.__members__.values():
        own = lowpass_for(keyword, member)
        given, typed = own if own else (keywords, edges)
        given = dict(given, order=5)  # Bessel and Legendre would need a far higher estimate
        record = varnel.design(**given, **{keyword: member}).to_json()
        fields = json.loads(record)
        name = fields["requirements"][keyword] if keyword != "ladder" else fields["choices"]["ladder"]
        assert varnel.design(**given, **{keyword: name}).to_json() == record, name
        assert tool.record_text(f"--{keyword}", name.lower(), edges_option, typed, "--order", "5") == record, name
        again = varnel.from_json(record)
        assert again.to_json() == record


def cascade_record(tool, tmp_path, **changes):
    fields = tool.record("--filter", "active", "--edges", "1k,2k")
    fields.pop("analysis", None)
    fields.update(changes)
    path = tmp_path / "record.json"
    path.write_text(json.dumps(fields))
    return path


@pytest.mark.parametrize("keywords, options, fields, allowed", [
    (dict(pass_db=-150), ["--pass-db", "-150"], dict(passDb=-150), "between -100 and 0 dB, both excluded"),
    (dict(edges_hz=(1e3, 2e6)), ["--edges", "1k,2M"], dict(edgesHz=[1e3, 2e6]),
     "2 increasing frequencies above 0 and below 1 MHz"),
    (dict(gbw_hz=2e12), ["--gbw", "2000G"], dict(gbwHz=2e12), "from 1 Hz to below 1 THz"),
], ids=["pass loss", "edges", "gain-bandwidth"])
def test_the_same_bad_request_is_refused_alike_by_every_front_end(tool, tmp_path, keywords, options, fields,
                                                                   allowed):
    keyword = next(iter(keywords))
    given = dict(edges_hz=(1e3, 2e3)) | keywords
    with pytest.raises(ValueError) as refused:
        varnel.design_cascade(**given)
    assert str(refused.value) == f"{keyword}: allowed is {allowed}"
    arguments = ["--filter", "active"] + (options if "--edges" in options else ["--edges", "1k,2k"] + options)
    assert tool.refusal(*arguments) == f"{options[0]}: allowed is {allowed}"
    path = cascade_record(tool, tmp_path, **fields)
    field = next(iter(fields))
    expected = f"field {field} must be " + ("0 (ideal op-amps) or " if field == "gbwHz" else "") + allowed
    with pytest.raises(ValueError) as refused:
        varnel.from_json(path.read_text())
    assert str(refused.value) == expected
    assert tool.refusal("--from", str(path)) == f"{path}: {expected}"


def designed_record(tool, tmp_path, arguments, changes):
    """The record varnel-design writes for the arguments, with fields
    changed as "section.field" paths, written to a file."""
    fields = tool.record(*arguments)
    for path, value in changes.items():
        section, field = path.split(".")
        fields[section][field] = value
    path = tmp_path / "record.json"
    path.write_text(json.dumps(fields))
    return path


# One bad field per row: as Python's keywords, varnel-design's options and a
# ladder's or chain's record take it, and what each front end says is allowed.
LADDER_AND_CHAIN = [
    ("ladder stop loss", False, dict(stop_db=-0.5), ["--stop-db", "-0.5"], {"requirements.stopAttenuationDb": -0.5},
     "between -100 dB and the pass-band loss, both excluded"),
    ("ladder edges", False, dict(edges_hz=(2e3, 1e3)), ["--edges", "2k,1k"], {"requirements.edgesHz": [2e3, 1e3]},
     "2 increasing frequencies above 0 and below 1 GHz"),
    ("ladder source", False, dict(source_ohm=2e4), ["--source", "20k"], {"choices.sourceOhm": 2e4},
     "between 0 and 10000 ohm, both excluded"),
    ("ladder order", False, dict(order=21), ["--order", "21"], {"choices.order": 21, "choices.orderChosen": True},
     "1 to 20 for a passive filter"),
    ("chain gain", True, dict(gain=2e4), ["--gain", "20k"], {"choices.gain": 2e4},
     "between 0 and 10000, both excluded"),
    ("chain order", True, dict(order=7), ["--order", "7"], {"choices.order": 7, "choices.orderChosen": True},
     "2 to 6 for an active filter"),
]


@pytest.mark.parametrize("chain, keywords, options, fields, allowed", [row[1:] for row in LADDER_AND_CHAIN],
                         ids=[row[0] for row in LADDER_AND_CHAIN])
def test_a_bad_ladder_or_chain_is_refused_alike_by_every_front_end(tool, tmp_path, chain, keywords, options, fields,
                                                                    allowed):
    kind = ["--filter", "active", "--topology", "sallen-key-chain"] if chain else []
    given = dict(filter="active", topology="sallen-key-chain") if chain else {}
    with pytest.raises(ValueError) as refused:
        varnel.design(**(given | dict(edges_hz=(1e3, 2e3)) | keywords))
    assert str(refused.value) == f"{next(iter(keywords))}: allowed is {allowed}"
    edges = [] if "--edges" in options else ["--edges", "1k,2k"]
    assert tool.refusal(*kind, *edges, *options) == f"{options[0]}: allowed is {allowed}"
    path = designed_record(tool, tmp_path, kind + ["--edges", "1k,2k"], fields)
    expected = f"{next(iter(fields))}: allowed are {allowed}"
    with pytest.raises(ValueError) as refused:
        varnel.from_json(path.read_text())
    assert str(refused.value) == expected
    assert tool.refusal("--from", str(path)) == f"{path}: {expected}"


# The analyses' options, which records do not carry: the command line and
# the module refuse them alike.
ANALYSES = [
    ("check pass loss", ["--check-pass-db", "-120"], dict(check_pass_db=-120),
     "check_pass_db: allowed is a loss in dB with -100 < DB < 0, such as -0.5, not '-120'"),
    ("trials", ["--tolerance", "L=5%", "--trials", "0"], dict(tolerances=5, trials=0),
     "trials: allowed is a whole number 1..10000000, not 0"),
    ("tolerance", ["--tolerance", "L=100%"], dict(tolerances={"L": 100}),
     "tolerances: allowed are L, C and R with 0 <= percent < 100, such as {'L': 5, 'C': 5, 'R': 1}, not 'L': 100"),
]


@pytest.mark.parametrize("options, keywords, message", [row[1:] for row in ANALYSES], ids=[row[0] for row in ANALYSES])
def test_a_bad_analysis_option_is_refused_alike_by_the_command_line_and_the_module(tool, options, keywords, message):
    design = varnel.design(edges_hz=(1e3, 2e3))
    run = varnel.tolerance_yield if "tolerances" in keywords else varnel.check_scheme
    if run is varnel.tolerance_yield:
        keywords = dict(keywords)
        tolerances = keywords.pop("tolerances")
        refused_call = lambda: run(design, tolerances, **keywords)
    else:
        refused_call = lambda: run(design, **keywords)
    with pytest.raises(ValueError) as refused:
        refused_call()
    assert str(refused.value) == message
    keyword = message.split(":")[0]
    option = options[-2]
    allowed = message[len(keyword) + 2:].split(", not ")[0].replace("{'L': 5, 'C': 5, 'R': 1}", "L=5%,C=5%,R=1%")
    assert tool.refusal("--edges", "1k,2k", *options) == f"{option}: {allowed}, not '{options[-1]}'"
