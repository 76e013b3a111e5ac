"""Touchstone files read by scikit-rf, a maintained reader of the format,
against the scattering matrix computed from the record's elements alone."""

import numpy as np
import pytest

import ladder_reference as reference

skrf = pytest.importorskip("skrf")


def scattering(arms, hz, reference_ohm):
    """S11, S21, S22 of the chain matrix between two ports of one reference R:
    S21 = 2 / (A + B/R + C R + D), S22 = (-A + B/R - C R + D) / (A + B/R + C R + D)."""
    a, b, c, d = reference.chain_matrix(arms, hz)
    r = reference_ohm
    denominator = a + b / r + c * r + d
    return (a + b / r - c * r - d) / denominator, 2 / denominator, (-a + b / r - c * r + d) / denominator


# An even-order Chebyshev ladder ends in Rout != Rin: both ports are
# referenced to Rin, which the option line states.
@pytest.mark.parametrize("more, reference_ohm", [([], None), (["--ref-ohm", "75"], 75.0)])
def test_unequal_terminations_read_by_scikit_rf_as_one_reference(tool, tmp_path, more, reference_ohm):
    path = tmp_path / "ladder.s2p"
    record = tool.record("--approximation", "chebyshev", "--order", "4", "--edges", "1k,3k",
                         "--touchstone", str(path), *more)
    rin, rout = record["rinOhm"], record["routOhm"]
    assert abs(rout - rin) > 0.1 * rin
    network = skrf.Network(str(path))
    r = reference_ohm or rin
    assert np.allclose(network.z0, r)
    s11, s21, s22 = scattering(reference.arms_of(record["elements"]), network.f, r)
    assert np.abs(network.s[:, 0, 0] - s11).max() < 1e-9
    assert np.abs(network.s[:, 1, 0] - s21).max() < 1e-9
    assert np.abs(network.s[:, 1, 1] - s22).max() < 1e-9
    # Port 2 terminated in Rout again gives the ladder's transducer loss
    # from a source of R: G = |S21|^2 (1 - |g|^2) / |1 - S22 g|^2.
    gamma = (rout - r) / (rout + r)
    terminated = network.s[:, 1, 0] * np.sqrt(1 - abs(gamma) ** 2) / (1 - network.s[:, 1, 1] * gamma)
    loss = -20 * np.log10(np.abs(terminated))
    assert np.abs(loss - reference.loss_db(reference.arms_of(record["elements"]), r, rout, network.f)).max() < 1e-9
