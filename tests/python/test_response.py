"""The response against the closed form of its approximation, by scipy:
the transfer function from the order, the pass-band loss and the edges
alone, transformed to the response as the design does (low-pass to
high-pass, band-pass or band-reject), never from the element values."""

import numpy as np
import pytest
import varnel
from scipy import optimize, signal

from designs import DESIGNS


def low_pass_prototype(design):
    """b, a of the normalised low-pass with the design's losses, its pass
    edge at 1 rad/s: Chebyshev and elliptic with their ripple there, the
    inverse Chebyshev stop band from the equivalent low-pass's stop edge on,
    Butterworth and Bessel with their entered loss at 1 rad/s."""
    n = design.order
    ripple_db = -design.requirements.pass_db
    stop_db = -design.requirements.stop_db
    family = design.requirements.approximation
    if family == varnel.Approximation.Chebyshev:
        return signal.cheby1(n, ripple_db, 1.0, analog=True)
    if family == varnel.Approximation.Elliptic:
        return signal.ellip(n, ripple_db, stop_db, 1.0, analog=True)
    if family == varnel.Approximation.InverseChebyshev:
        return signal.cheby2(n, stop_db, design.estimate.selectivity, analog=True)
    if family == varnel.Approximation.Bessel:
        b, a = signal.bessel(n, 1.0, analog=True, norm="mag")
        edge = optimize.brentq(lambda w: -20 * np.log10(abs(transfer(b, a, [w / (2 * np.pi)])[0])) - ripple_db,
                               0.01, 100)
        return signal.lp2lp(b, a, 1 / edge)
    epsilon = np.sqrt(10 ** (ripple_db / 10) - 1)
    return signal.butter(n, epsilon ** (-1.0 / n), analog=True)


def has_closed_form(name):
    """scipy has no Legendre function, and its elliptic and inverse Chebyshev
    functions of even order are the classical ones, whose highest notch the
    ladder's modified function moves to infinity."""
    design = varnel.design(**DESIGNS[name][0])
    family = design.requirements.approximation
    notches = family in (varnel.Approximation.Elliptic, varnel.Approximation.InverseChebyshev)
    return family != varnel.Approximation.Legendre and not (notches and design.order % 2 == 0)


def closed_form(design):
    """b, a of the whole filter in s (rad/s)."""
    b, a = low_pass_prototype(design)
    response = design.requirements.response
    estimate = design.estimate
    if isinstance(design.result, varnel.SallenKeyChain):
        edge = 2 * np.pi * design.result.edge_hz
        if design.requirements.approximation == varnel.Approximation.Butterworth:
            b, a = signal.butter(design.order, 1.0, analog=True)  # the chain's edge is its 3-dB frequency
        return signal.lp2lp(b, a, edge) if response == varnel.Response.LowPass else signal.lp2hp(b, a, edge)
    if response == varnel.Response.LowPass:
        return signal.lp2lp(b, a, 2 * np.pi * estimate.low_pass_edge_hz)
    if response == varnel.Response.HighPass:
        return signal.lp2hp(b, a, 2 * np.pi * estimate.low_pass_edge_hz)
    centre = 2 * np.pi * np.sqrt(estimate.centre_hz_squared)
    width = 2 * np.pi * estimate.bandwidth_hz
    if response == varnel.Response.BandPass:
        return signal.lp2bp(b, a, centre, width)
    return signal.lp2bs(b, a, centre, width)


def transfer(b, a, hz):
    return signal.freqs(b, a, worN=2 * np.pi * np.asarray(hz))[1]


def reference_gain(design, b, a):
    """|H| where a chain has 0 dB: at DC (low-pass) or far above (high-pass);
    a ladder's loss is absolute."""
    if not isinstance(design.result, varnel.SallenKeyChain):
        return 1.0
    if design.requirements.response == varnel.Response.LowPass:
        return abs(b[-1] / a[-1])
    return abs(b[0] / a[0]) if len(b) == len(a) else abs(transfer(b, a, [1e12])[0])


@pytest.mark.parametrize("name", [name for name in DESIGNS if has_closed_form(name)])
def test_loss_phase_and_delay_follow_the_closed_form(name):
    design = varnel.design(**DESIGNS[name][0])
    edges = design.requirements.edges_hz
    hz = np.geomspace(edges[0] / 20, edges[-1] * 20, 1300)  # more than two of the module's blocks of 512
    b, a = closed_form(design)
    h = transfer(b, a, hz) / reference_gain(design, b, a)
    got = varnel.response(design, hz)

    np.testing.assert_array_equal(got.frequency_hz, hz)
    # Gains, not dB: scipy's polynomials lose digits deep in a stop band,
    # where 1e-12 of the gain is far below any loss a filter is built for.
    np.testing.assert_allclose(10 ** (-got.attenuation_db / 20), np.abs(h), rtol=1e-7, atol=1e-12)
    # Phases compared as unit phasors, so that a turn of 2 pi is no difference;
    # on a transmission zero (a band-reject centre) there is no phase to compare.
    defined = np.abs(h) > 1e-9
    np.testing.assert_allclose(np.exp(1j * got.phase_rad[defined]), (h / np.abs(h))[defined], atol=1e-6)
    step = 1e-6
    above, below = transfer(b, a, hz * (1 + step)), transfer(b, a, hz * (1 - step))
    delay = -np.angle(above / below) / (2 * np.pi * hz * 2 * step)
    np.testing.assert_allclose(got.group_delay_s, delay, rtol=1e-4, atol=1e-12 * np.max(np.abs(delay)))


def test_ten_thousand_frequencies_come_back_as_arrays_in_their_order():
    design = varnel.design(edges_hz=(1e3, 2e3))
    hz = np.geomspace(10, 1e5, 10_000)[::-1]
    got = varnel.response(design, hz)
    assert len(got) == 10_000
    for array in (got.frequency_hz, got.attenuation_db, got.phase_rad, got.group_delay_s):
        assert isinstance(array, np.ndarray) and array.dtype == np.float64 and array.shape == (10_000,)
    np.testing.assert_array_equal(got.frequency_hz, hz)
    np.testing.assert_array_equal(got.attenuation_db, varnel.response(design, hz[::-1]).attenuation_db[::-1])


def test_standard_values_are_the_nearest_of_the_series():
    design = varnel.design(edges_hz=(1e3, 2e3))
    e12 = np.array([1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2, 10.0])
    for exact, rounded in zip(design.elements, varnel.standard_values(design, varnel.Series.E12).elements):
        decade = 10 ** np.floor(np.log10(exact.value))
        candidates = e12 * decade
        assert rounded.value == pytest.approx(candidates[np.argmin(np.abs(np.log(candidates / exact.value)))])
