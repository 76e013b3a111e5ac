"""varnel.noise: an RC section's resistor noise as 4kTR shaped by its pole (the
closed form), with a follower's op-amp noise added; and a cascade's noise
as varnel-design records it (whose numbers are checked against ngspice)."""

import math

import numpy as np
import pytest
import varnel

FOUR_K_T = 4 * 1.380649e-23 * 290


def test_first_order_section_as_the_closed_form():
    cascade = varnel.design_cascade(approximation="butterworth", order=1, edges_hz=(1e3, 3e3))
    (section,) = cascade.sections
    resistors = [p.value for p in section.parts if p.kind == varnel.PartKind.Resistor]
    capacitors = [p.value for p in section.parts if p.kind == varnel.PartKind.Capacitor]
    assert len(resistors) == 1 and len(capacitors) == 1
    r, c = resistors[0], capacitors[0]
    corner = 1 / (2 * math.pi * r * c)
    hz = np.array([10.0, corner / 2, corner, 4 * corner])
    shape = 1 / (1 + (hz / corner) ** 2)
    en, i_n = 7e-9, 3e-12
    noise = varnel.noise(cascade, hz, en_v=en, in_a=i_n, band_hz=(0, corner))
    np.testing.assert_allclose(noise["resistors"] ** 2, FOUR_K_T * r * shape, rtol=1e-12)
    np.testing.assert_allclose(noise["opamp_voltage"], en, rtol=1e-12)
    np.testing.assert_allclose(noise["opamp_current"] ** 2, i_n**2 * r**2 * shape, rtol=1e-12)
    np.testing.assert_allclose(noise["sections"][0], noise["total"], rtol=1e-15)
    assert noise["rms_resistors"] ** 2 == pytest.approx(FOUR_K_T * r * corner * math.pi / 4, rel=1e-6)
    assert noise["rms_opamp_voltage"] ** 2 == pytest.approx(en**2 * corner, rel=1e-6)


def test_noise_is_varnel_designs_record(tool):
    arguments = ["--response", "bandpass", "--edges", "700,900,1100,1400", "--topology", "mfb", "--gbw", "1M"]
    record = tool.record("--filter", "active", *arguments, "--opamp-noise", "en=10n,in=1p")["analysis"]["noise"]
    cascade = varnel.design_cascade(response="bandpass", edges_hz=(700, 900, 1100, 1400), topology="mfb",
                                    gbw_hz=1e6)
    noise = varnel.noise(cascade, record["hz"], en_v=10e-9, in_a=1e-12)
    assert noise["band_hz"] == tuple(record["bandHz"]) == (900, 1100)
    np.testing.assert_allclose(noise["total"], [d["total"] for d in record["densityVoltsPerRootHz"]], rtol=1e-12)
    np.testing.assert_allclose(noise["sections"].T, [d["sections"] for d in record["densityVoltsPerRootHz"]],
                               rtol=1e-12)
    assert noise["rms"] == pytest.approx(record["rmsVolts"]["total"], rel=1e-12)
    np.testing.assert_allclose(noise["rms_sections"], record["rmsVolts"]["sections"], rtol=1e-12)


@pytest.mark.parametrize("keywords, message", [
    (dict(en_v=-1e-9), "en_v: allowed is a density"),
    (dict(in_a=1), "in_a: allowed is a density"),
    (dict(band_hz=(2e3, 1e3)), "band_hz: allowed are two frequencies"),
])
def test_bad_noise_arguments_are_refused_in_one_line(keywords, message):
    cascade = varnel.design_cascade(order=2, edges_hz=(1e3, 3e3))
    with pytest.raises(ValueError, match=message):
        varnel.noise(cascade, [1e3], **keywords)
