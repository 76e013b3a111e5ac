"""The least orders of elliptic and inverse Chebyshev low-passes from
scipy.signal's ellipord and cheb2ord (analog), then one more where that
order is even and its modified function (the highest zero at infinity)
misses the scheme.

Reads "FAMILY PASS_DB STOP_DB SELECTIVITY" lines; prints one order a line.
"""
import sys

import numpy as np
from scipy import optimize, signal


def loss_db(z, p, k, w):
    h = k * np.prod(1j * w - z) / np.prod(1j * w - p)
    return -20 * np.log10(abs(h))


def map_constants(z, anchor):
    top = np.max(np.abs(z.imag))
    b = 1 / (top**2 - anchor**2)
    return 1 + b * anchor**2, b


def modified_elliptic_misses(n, ap, stop_db, selectivity):
    z, p, k = signal.ellipap(n, ap, stop_db)
    first_zero = np.min(np.abs(z.imag))
    stop_edge = optimize.brentq(lambda w: loss_db(z, p, k, w) - stop_db, 1 + 1e-12, first_zero, xtol=1e-14)
    a, b = map_constants(z, 1.0)
    return stop_edge / np.sqrt(a - b * stop_edge**2) > selectivity * (1 + 1e-9)


def modified_inverse_chebyshev_misses(n, ap, stop_db, selectivity):
    z, p, k = signal.lp2lp_zpk(*signal.cheb2ap(n, stop_db), wo=selectivity)
    a, b = map_constants(z, selectivity)
    w_old = np.sqrt(a / (1 + b))  # where w = 1 of the modified function comes from
    return loss_db(z, p, k, w_old) > ap * (1 + 1e-9)


np.seterr(divide="ignore")
for line in sys.stdin:
    if not line.strip():
        continue
    family, ap, stop_db, selectivity = line.split()
    ap, stop_db, selectivity = float(ap), float(stop_db), float(selectivity)
    if family == "elliptic":
        n, _ = signal.ellipord(1, selectivity, ap, stop_db, analog=True)
        misses = n % 2 == 0 and modified_elliptic_misses(n, ap, stop_db, selectivity)
    else:
        n, _ = signal.cheb2ord(1, selectivity, ap, stop_db, analog=True)
        misses = n % 2 == 0 and modified_inverse_chebyshev_misses(n, ap, stop_db, selectivity)
    print(n + 1 if misses else n)
