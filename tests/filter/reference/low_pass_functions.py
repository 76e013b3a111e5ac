"""Normalised low-pass functions of every family from scipy.signal's analog
prototypes, normalised as the filter library normalises them: pass edge at
1 rad/s with the entered loss there (inverse Chebyshev: the stop band from
the stop edge), the even orders of the elliptic and inverse Chebyshev
functions with their highest zero moved to infinity.

Reads cases "FAMILY ORDER PASS_DB STOP_DB STOP_EDGE", one a line, from
standard input; prints for each "gain G", "pole RE IM" lines, "zero W" lines
and "end".
"""
import sys
from fractions import Fraction

import mpmath

import numpy as np
from scipy import optimize, signal


def loss_power_ratio(poles, w):
    return np.prod(np.abs(1j * w - poles) ** 2 / np.abs(poles) ** 2)


def moved_highest_zero(z, p, anchor):
    """w_old^2 = a w^2 / (1 + b w^2), keeping `anchor`, the top zero to infinity."""
    zeros = np.sort(np.abs(z.imag))[::2]
    top = zeros[-1]
    b = 1 / (top**2 - anchor**2)
    a = 1 + b * anchor**2
    new_p = p / np.sqrt(a + b * p**2)
    new_p = np.where(new_p.real > 0, -new_p, new_p)
    kept = zeros[:-1]
    new_z = kept / np.sqrt(a - b * kept**2)
    return new_z, new_p


def gain_for_dc(zeros, poles, dc):
    return dc * np.prod(np.abs(poles)) / np.prod(zeros**2)


def legendre_poles(n, passband_db):
    """Optimum-L poles: L_n built in exact rational arithmetic, the roots of
    1 + eps^2 L_n(x) at 50 digits."""
    k = (n - 1) // 2
    legendre_sum = [Fraction(0)] * (k + 1)
    previous, current = [Fraction(1)], [Fraction(0), Fraction(1)]
    for i in range(k + 1):
        p_i = previous if i == 0 else current
        if i >= 2:
            nxt = [Fraction(0)] * (i + 1)
            for j, c in enumerate(current):
                nxt[j + 1] += Fraction(2 * i - 1, i) * c
            for j, c in enumerate(previous):
                nxt[j] -= Fraction(i - 1, i) * c
            previous, current = current, nxt
            p_i = current
        if n % 2 == 1 or (i - k) % 2 == 0:
            for j, c in enumerate(p_i):
                legendre_sum[j] += (2 * i + 1) * c
    integrand = exact_product(legendre_sum, legendre_sum)
    if n % 2 == 0:
        integrand = exact_product(integrand, [Fraction(1), Fraction(1)])
    antiderivative = [Fraction(0)] + [c / (j + 1) for j, c in enumerate(integrand)]
    antiderivative[0] = -sum(c * (-1) ** j for j, c in enumerate(antiderivative))
    in_x = [antiderivative[-1]]
    for c in reversed(antiderivative[:-1]):
        in_x = exact_product(in_x, [Fraction(-1), Fraction(2)])
        in_x[0] += c
    scale = sum(in_x)
    mpmath.mp.dps = 50
    eps2 = mpmath.mpf(10) ** (mpmath.mpf(passband_db) / 10) - 1
    denominator = [eps2 * mpmath.mpf(c.numerator) / c.denominator / (mpmath.mpf(scale.numerator) / scale.denominator)
                   for c in in_x]
    denominator[0] += 1
    roots = mpmath.polyroots(denominator[::-1], maxsteps=500, extraprec=200)
    return np.array([complex(-mpmath.sqrt(-r)) for r in roots])


def exact_product(a, b):
    product = [Fraction(0)] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            product[i + j] += x * y
    return product


def function(family, n, ap, stop_db, stop_edge):
    zeros = np.array([])
    if family == "butterworth":
        _, p, _ = signal.buttap(n)
        p = p * (10 ** (ap / 10) - 1) ** (-1 / (2 * n))
        dc = 1
    elif family == "chebyshev":
        _, p, _ = signal.cheb1ap(n, ap)
        dc = 1 if n % 2 else 10 ** (-ap / 20)
    elif family == "inverse-chebyshev":
        z, p, k = signal.cheb2ap(n, stop_db)
        z, p, k = signal.lp2lp_zpk(z, p, k, wo=stop_edge)
        zeros = np.sort(np.abs(z.imag))[::2]
        if n % 2 == 0:
            zeros, p = moved_highest_zero(z, p, stop_edge)
        dc = 1
    elif family == "elliptic":
        z, p, k = signal.ellipap(n, ap, stop_db)
        zeros = np.sort(np.abs(z.imag))[::2]
        if n % 2 == 0:
            zeros, p = moved_highest_zero(z, p, 1.0)
        dc = 1 if n % 2 else 10 ** (-ap / 20)
    elif family == "bessel":
        _, p, _ = signal.besselap(n, norm="delay")
        target = 10 ** (ap / 10)
        edge = optimize.brentq(lambda w: loss_power_ratio(p, w) - target, 1e-6, 1e3, xtol=1e-15, rtol=1e-15)
        p = p / edge
        dc = 1
    elif family == "legendre":
        p = legendre_poles(n, ap)
        dc = 1
    else:
        raise SystemExit("unknown family " + family)
    p = np.atleast_1d(p)
    return gain_for_dc(zeros, p, dc), p, zeros


def main():
    for line in sys.stdin:
        if not line.strip():
            continue
        family, n, ap, stop_db, stop_edge = line.split()
        gain, poles, zeros = function(family, int(n), float(ap), float(stop_db), float(stop_edge))
        print("gain %.17g" % gain)
        for pole in poles:
            print("pole %.17g %.17g" % (pole.real, pole.imag))
        for zero in zeros:
            print("zero %.17g" % zero)
        print("end")


main()
