"""An independent scheme check of a doubly terminated LC ladder, from the
element list of a design record alone (numpy, no code of the program):
the chain matrix of the arms, 100 000 frequencies per band evenly on the
logarithmic axis, and besides them the ladder's own critical frequencies —
its natural frequencies (the roots of the polynomial denominator of its
transfer function, built from the arms' rational impedances) with a fine
grid across each root's width, and its transmission zeros (the arms'
resonances) just either side — each extremum then narrowed down by a
bounded search."""

import re
from collections import OrderedDict

import numpy as np
from numpy.polynomial import polynomial as P
from scipy.optimize import minimize_scalar

DENSE = 100_000
OPEN_BAND = 100


def arms_of(elements):
    """[(placement, joining, [(resonator, L, C), ...]), ...] from the source."""
    arms = OrderedDict()
    for e in elements:
        number, piece = re.fullmatch(r"[LC](\d+)([a-z]?)", e["designator"]).groups()
        arm = arms.setdefault(number, {"placement": e["placement"], "joining": e.get("joinedWithArm"),
                                       "pieces": OrderedDict()})
        part = arm["pieces"].setdefault(piece, {"resonator": e.get("resonator"), "L": None, "C": None})
        part["L" if e["kind"] == "inductor" else "C"] = e["value"]
    return [(a["placement"], a["joining"], [(p["resonator"], p["L"], p["C"]) for p in a["pieces"].values()])
            for a in arms.values()]


def piece_impedance(piece, s):
    resonator, inductance, capacitance = piece
    zl = s * inductance if inductance else None
    zc = 1 / (s * capacitance) if capacitance else None
    if resonator == "parallel":
        return 1 / (1 / zl + 1 / zc)
    if resonator == "series":
        return zl + zc
    return zl if zl is not None else zc


def arm_impedance(arm, s):
    _, joining, pieces = arm
    z = [piece_impedance(p, s) for p in pieces]
    if len(z) == 1:
        return z[0]
    return sum(z) if joining == "series" else 1 / sum(1 / x for x in z)


def chain_matrix(arms, hz):
    """The ladder's chain (ABCD) matrix without its terminations."""
    s = 2j * np.pi * np.asarray(hz, dtype=float)
    a, b, c, d = np.ones_like(s), np.zeros_like(s), np.zeros_like(s), np.ones_like(s)
    for arm in arms:
        z = arm_impedance(arm, s)
        if arm[0] == "series":
            b, d = a * z + b, c * z + d
        else:
            a, c = a + b / z, c + d / z
    return a, b, c, d


def loss_db(arms, rin, rout, hz):
    """The transducer loss 20 log |(A Rl + B + C Rs Rl + D Rs) / 2 sqrt(Rs Rl)|."""
    a, b, c, d = chain_matrix(arms, hz)
    return 20 * np.log10(np.abs(a * rout + b + c * rin * rout + d * rin) / (2 * np.sqrt(rin * rout)))


def piece_rational(piece, w0):
    """The impedance of a piece as (numerator, denominator) in x = s / w0."""
    resonator, inductance, capacitance = piece
    if resonator == "parallel":
        return [0, w0 * inductance], [1, 0, w0 * w0 * inductance * capacitance]
    if resonator == "series":
        return [1, 0, w0 * w0 * inductance * capacitance], [0, w0 * capacitance]
    return ([0, w0 * inductance], [1]) if inductance else ([1], [0, w0 * capacitance])


def natural_frequencies(arms, rin, rout, w0):
    """The roots (rad/s) of the ladder's denominator polynomial."""
    a, b, c, d = [1.0], [0.0], [0.0], [1.0]
    for arm in arms:
        parts = [piece_rational(p, w0) for p in arm[2]]
        n, m = parts[0]
        for n2, m2 in parts[1:]:
            if arm[1] == "series":
                n, m = P.polyadd(P.polymul(n, m2), P.polymul(n2, m)), P.polymul(m, m2)
            else:
                n, m = P.polymul(n, n2), P.polyadd(P.polymul(n, m2), P.polymul(n2, m))
        if arm[0] == "series":  # Z = n / m
            a, b, c, d = (P.polymul(a, m), P.polyadd(P.polymul(a, n), P.polymul(b, m)), P.polymul(c, m),
                          P.polyadd(P.polymul(c, n), P.polymul(d, m)))
        else:  # Y = m / n
            a, b, c, d = (P.polyadd(P.polymul(a, n), P.polymul(b, m)), P.polymul(b, n),
                          P.polyadd(P.polymul(c, n), P.polymul(d, m)), P.polymul(d, n))
    denominator = P.polyadd(P.polyadd(P.polymul(a, [rout]), b), P.polyadd(P.polymul(c, [rin * rout]),
                                                                          P.polymul(d, [rin])))
    denominator = np.trim_zeros(np.asarray(denominator, dtype=float), "b")
    return P.polyroots(denominator) * w0


def resonances_hz(arms):
    return [1 / (2 * np.pi * np.sqrt(p[1] * p[2])) for arm in arms for p in arm[2] if p[1] and p[2]]


def band_extreme(arms, rin, rout, from_hz, to_hz, largest, roots, zeros, dense):
    """The largest (or smallest) loss over the band and where it is."""
    hz = [np.geomspace(from_hz, to_hz, dense)]
    for r in roots:
        centre, width = abs(r.imag) / (2 * np.pi), max(abs(r.real) / (2 * np.pi), 1e-12 * abs(r.imag))
        if from_hz < centre < to_hz:
            hz.append(np.clip(centre + width * np.linspace(-30, 30, 601), from_hz, to_hz))
    for f in zeros:
        if from_hz < f < to_hz:
            hz.append(np.array([f * (1 - 1e-9), f * (1 + 1e-9)]))
    hz = np.unique(np.concatenate(hz))
    sign = 1 if largest else -1
    loss = sign * loss_db(arms, rin, rout, hz)
    best = int(np.argmax(loss))
    lo, hi = hz[max(best - 1, 0)], hz[min(best + 1, len(hz) - 1)]
    found = minimize_scalar(lambda f: -sign * loss_db(arms, rin, rout, [f])[0], bounds=(lo, hi), method="bounded",
                            options={"xatol": 1e-13 * hi})
    candidates = [(loss[best], hz[best]), (-found.fun, found.x)]
    value, where = max(candidates)
    return sign * value, where


def scheme_bands(response, f):
    if response == "lowpass":
        return [("pass", f[0] / OPEN_BAND, f[0]), ("stop", f[1], f[1] * OPEN_BAND)]
    if response == "highpass":
        return [("stop", f[0] / OPEN_BAND, f[0]), ("pass", f[1], f[1] * OPEN_BAND)]
    if response == "bandpass":
        return [("stop", f[0] / OPEN_BAND, f[0]), ("pass", f[1], f[2]), ("stop", f[3], f[3] * OPEN_BAND)]
    return [("pass", f[0] / OPEN_BAND, f[0]), ("stop", f[1], f[2]), ("pass", f[3], f[3] * OPEN_BAND)]


def check(elements, rin, rout, response, edges, dense=DENSE):
    """(worst pass loss dB, its Hz, least stop loss dB, its Hz), losses positive."""
    arms = arms_of(elements)
    w0 = 2 * np.pi * np.sqrt(edges[0] * edges[-1])
    roots = natural_frequencies(arms, rin, rout, w0)
    zeros = resonances_hz(arms)
    worst, least = (-np.inf, 0.0), (np.inf, 0.0)
    for band, from_hz, to_hz in scheme_bands(response, edges):
        value = band_extreme(arms, rin, rout, from_hz, to_hz, band == "pass", roots, zeros, dense)
        worst = max(worst, value) if band == "pass" else worst
        least = min(least, value) if band == "stop" else least
    return worst[0], worst[1], least[0], least[1]
