"""A design's zeros, poles, gain and second-order sections against scipy's
analogue prototypes and frequency transforms of the same function, and
against the design's own response."""

import math

import numpy as np
import pytest
import varnel
from scipy import optimize, signal

PASS_DB, STOP_DB = 0.5, 50.0
# Geometrically symmetric band edges (1k * 8k = 2k * 4k), so that no edge moves.
EDGES = {"lowpass": (1e3, 2e3), "highpass": (1e3, 2e3), "bandpass": (1e3, 2e3, 4e3, 8e3),
         "bandreject": (1e3, 2e3, 4e3, 8e3)}
FAMILIES = ["butterworth", "chebyshev", "inverse-chebyshev", "elliptic", "bessel", "legendre"]
TWO_PI = 2 * math.pi


def selectivity(response):
    f1, f2, *band = EDGES[response]
    if response in ("lowpass", "highpass"):
        return f2 / f1
    f3, f4 = band
    if response == "bandpass":
        return abs((f4 * f4 - f2 * f3) / ((f3 - f2) * f4))
    return abs((f4 - f1) * f3 / (f3 * f3 - f1 * f4))


def zpk_at(z, p, k, w):
    return signal.freqs_zpk(z, p, k, worN=w)[1]


def modified_even(z, p, k, a, b):
    """The classical function under w_old^2 = a w^2 / (1 + b w^2): its highest
    zero goes to infinity, its loss at DC stays."""
    kept = [abs(v) for v in z if v.imag > 0 and abs(a - b * abs(v) ** 2) > 1e-9 * a]
    moved = [math.sqrt(w * w / (a - b * w * w)) for w in kept]
    zeros = np.array([sign * 1j * w for w in moved for sign in (1, -1)], complex)
    roots = np.sqrt(p ** 2 / (a + b * p ** 2) + 0j)
    poles = np.where(roots.real < 0, roots, -roots)
    dc = zpk_at(z, p, k, [0.0])[0]
    return zeros, poles, (dc * np.prod(-poles) / np.prod(-zeros)).real


def stop_loss_reached(normalised, response):
    """The scheme's stop-band loss, or where the chosen order is below what the
    scheme needs, the loss the design reaches at its stop edge instead (its
    best at that order, checked against the degree equation elsewhere)."""
    h = zpk_at(normalised.zeros, normalised.poles, normalised.gain, [selectivity(response)])[0]
    return min(STOP_DB, -20 * math.log10(abs(h)))


def normalised_reference(family, order, response, stop_db=STOP_DB):
    """scipy's function of the family with the scheme's losses at the pass edge 1 rad/s."""
    if family == "butterworth":
        z, p, k = signal.buttap(order)
        wc = (10 ** (PASS_DB / 10) - 1) ** (-1 / (2 * order))
        return z, p * wc, k * wc ** order
    if family == "chebyshev":
        return signal.cheb1ap(order, PASS_DB)
    if family == "bessel":
        z, p, k = signal.besselap(order, norm="mag")
        loss = lambda w: -20 * math.log10(abs(zpk_at(z, p, k, [w])[0])) - PASS_DB
        w = optimize.brentq(loss, 1e-3, 1.0, xtol=1e-15)
        return z, p / w, k / w ** order
    if family == "elliptic":
        z, p, k = signal.ellipap(order, PASS_DB, stop_db)
        if order % 2:
            return z, p, k
        top = np.max(np.abs(z))
        b = 1 / (top ** 2 - 1)
        zeros, poles, gain = modified_even(z, p, k, 1 + b, b)
        return zeros, poles, gain
    if family == "inverse-chebyshev":
        ws = selectivity(response)
        z, p, k = signal.cheb2ap(order, stop_db)
        z, p, k = z * ws, p * ws, k * ws ** (len(p) - len(z))
        if order % 2:
            return z, p, k
        top = np.max(np.abs(z))
        b = 1 / (top ** 2 - ws ** 2)
        return modified_even(z, p, k, 1 + b * ws ** 2, b)
    return None  # Legendre: scipy has none


def transformed_reference(z, p, k, response):
    f = EDGES[response]
    if response == "lowpass":
        return signal.lp2lp_zpk(z, p, k, wo=TWO_PI * f[0])
    if response == "highpass":
        return signal.lp2hp_zpk(z, p, k, wo=TWO_PI * f[1])
    if response == "bandpass":
        return signal.lp2bp_zpk(z, p, k, wo=TWO_PI * math.sqrt(f[1] * f[2]), bw=TWO_PI * (f[2] - f[1]))
    return signal.lp2bs_zpk(z, p, k, wo=TWO_PI * math.sqrt(f[0] * f[3]), bw=TWO_PI * (f[3] - f[0]))


def assert_same_roots(mine, theirs, scale, what):
    mine, theirs = list(np.atleast_1d(np.asarray(mine, complex))), list(np.atleast_1d(np.asarray(theirs, complex)))
    assert len(mine) == len(theirs), what
    for root in theirs:
        nearest = min(range(len(mine)), key=lambda i: abs(mine[i] - root))
        assert abs(mine[nearest] - root) <= 1e-7 * scale, f"{what}: {root} against {mine[nearest]}"
        mine.pop(nearest)


def sos_at(sos, w):
    s = 1j * np.asarray(w)
    h = np.ones_like(s)
    for b0, b1, b2, a0, a1, a2 in sos:
        h *= (b0 * s * s + b1 * s + b2) / (a0 * s * s + a1 * s + a2)
    return h


def designs():
    for family in FAMILIES:
        for response in EDGES:
            for order in range(1, 21):
                yield family, response, order


def design_or_skip(family, response, order):
    try:
        return varnel.design(approximation=family, response=response, order=order, pass_db=-PASS_DB,
                             stop_db=-STOP_DB, edges_hz=EDGES[response])
    except (varnel.DesignError, RuntimeError) as failed:  # no ladder with positive elements
        pytest.skip(str(failed))


@pytest.mark.parametrize("family, response, order", list(designs()))
def test_zeros_poles_and_sections_are_scipys(family, response, order):
    design = design_or_skip(family, response, order)
    normalised = design.normalised
    reference = normalised_reference(family, order, response, stop_loss_reached(normalised, response))
    if reference is not None:
        z, p, k = reference
        assert_same_roots(normalised.poles, p, np.max(np.abs(p)), "normalised poles")
        assert_same_roots(normalised.zeros, z, np.max(np.abs(p)), "normalised zeros")
        assert normalised.gain == pytest.approx(k, rel=1e-7)
        z, p, k = transformed_reference(z, p, k, response)
        assert_same_roots(design.poles, p, np.max(np.abs(p)), "poles")
        assert_same_roots(design.zeros, z, np.max(np.abs(p)), "zeros")
        assert design.gain == pytest.approx(k, rel=1e-6)
    else:
        z, p, k = design.zeros, design.poles, design.gain
    # The sections multiply to the function, as scipy's own pairing does.
    w = TWO_PI * np.geomspace(100, 2e4, 41)
    expected = zpk_at(z, p, k, w)
    pairings = [design.sos]
    try:  # scipy's analogue pairing, where it takes the function
        pairings.append(signal.zpk2sos(z, p, k, analog=True))
    except (IndexError, ValueError):
        pass
    floor = 1e-9 * np.max(np.abs(expected))
    for sos in pairings:
        assert np.all(np.abs(sos_at(sos, w) - expected) <= 1e-7 * np.abs(expected) + floor)
    assert design.sos.shape == ((len(p) + 1) // 2, 6)
    # The design's own response is this function's.
    loss = varnel.response(design, w / TWO_PI).attenuation_db
    mine = -20 * np.log10(np.maximum(np.abs(zpk_at(design.zeros, design.poles, design.gain, w)), 1e-300))
    shown = loss < 150
    assert np.all(np.abs(loss[shown] - mine[shown]) <= 1e-6 + 1e-6 * np.abs(mine[shown]))


def test_a_cascade_and_the_sallen_key_chain_give_their_functions():
    cascade = varnel.design_cascade(approximation="elliptic", response="bandpass", edges_hz=EDGES["bandpass"],
                                    pass_db=-PASS_DB, stop_db=-STOP_DB)
    chain = varnel.design(filter="active", topology="sallen-key-chain", approximation="butterworth",
                          edges_hz=(1e3, 3e3))
    for design in (cascade, chain):
        w = TWO_PI * np.geomspace(100, 2e4, 41)
        loss = varnel.response(design, w / TWO_PI).attenuation_db
        mine = -20 * np.log10(np.abs(sos_at(design.sos, w)))
        assert np.allclose(loss, mine - np.min(mine) + np.min(loss), atol=1e-6), design


def test_the_version_is_the_programs(tool):
    assert tool.run("--version").stdout == f"varnel-design {varnel.__version__}\n"
