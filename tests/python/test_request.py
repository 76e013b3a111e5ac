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
    (dict(gbw_hz=2e12), ["--gbw", "2000G"], dict(gbwHz=2e12), "above 0 and below 1 THz"),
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
