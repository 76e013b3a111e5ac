"""A ladder's step response against scipy.signal.step on the closed form of
its approximation (Butterworth from the order and the 3-dB edge alone,
never from the element values), and its return loss against its own
transmission: |S11|^2 + |S21|^2 = 1 for a lossless ladder."""

import numpy as np
import varnel
from scipy import signal


def butterworth_ladder():
    return varnel.design(approximation="butterworth", pass_db=-3.0103, stop_db=-30, edges_hz=[1e3, 3e3], order=5)


def test_step_and_impulse_follow_scipy():
    design = butterworth_ladder()
    w = 2 * np.pi * 1e3 * (10 ** (3.0103 / 10) - 1) ** (1 / 10)  # the 3-dB edge exactly
    b, a = signal.butter(5, w, analog=True)
    t = np.linspace(0, 5e-3, 200)
    _, step = signal.step((b, a), T=t)
    _, impulse = signal.impulse((b, a), T=t)
    got = varnel.step_response(design, t)
    np.testing.assert_allclose(got["step"], step, atol=1e-6)
    np.testing.assert_allclose(got["impulse"], impulse, atol=1e-6 * np.max(np.abs(impulse)))
    assert abs(got["overshoot_percent"] - 100 * (np.max(step) - 1)) < 1e-3


def test_return_loss_is_what_the_ladder_does_not_pass():
    design = butterworth_ladder()
    hz = varnel.log_spaced_hz(100, 1e4, 50)
    ports = varnel.port_response(design, hz)
    passed = 10 ** (-varnel.response(design, hz).attenuation_db / 10)
    reflected = 10 ** (-ports["return_loss_db"] / 10)
    np.testing.assert_allclose(reflected + passed, 1, atol=1e-9)


def test_active_steps_follow_scipy_to_their_dc_gain():
    # A cascade of ideal op-amps and a Sallen-Key chain of gain 2 per op-amp
    # (two sections: a DC gain of 4), both Butterworth of order 4 on the same
    # 3-dB edge: scipy's normalised step times the DC gain.
    w = 2 * np.pi * 1e3 * (10 ** (3.0103 / 10) - 1) ** (-1 / 8)  # the 3-dB edge exactly
    b, a = signal.butter(4, w, analog=True)
    t = np.linspace(0, 4e-3, 150)
    _, step = signal.step((b, a), T=t)
    common = dict(filter="active", approximation="butterworth", pass_db=-3.0103, stop_db=-30, edges_hz=[1e3, 3e3],
                  order=4)
    for design, gain in ((varnel.design_cascade(**{k: v for k, v in common.items() if k != "filter"}), 1.0),
                         (varnel.design(topology="sallen-key-chain", gain=2, **common), 4.0)):
        got = varnel.step_response(design, t)
        # A cascade may end in an inverting section: its DC gain is -1.
        gain = np.copysign(gain, got["final_value"])
        assert abs(got["final_value"] - gain) < 1e-9
        np.testing.assert_allclose(got["step"], gain * step, atol=2e-6 * abs(gain))
