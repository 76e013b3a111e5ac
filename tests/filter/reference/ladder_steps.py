"""Step and impulse responses of ladders by scipy.signal, from the element
values alone: the transfer function 2 sqrt(Rs/Rl) V_load / V_source is built
with numpy's polynomials from the chain matrices of the arms, source to load,
in s scaled by W0; scipy.signal.step and impulse give the responses (time
in seconds; W0 only scales the polynomials).

Input: "W0 RS RL", then one line per arm, source first:
"ARM JOINING L1 C1 KIND1 [L2 C2 KIND2 ...]" with ARM series|shunt, JOINING
single|series|parallel and KIND l|c|sr|pr (series or parallel resonator,
L and C in henry and farad), then "TIMES t1 t2 ...".
Prints "step impulse" at each time, one line each.
"""
import sys

import numpy as np
from numpy.polynomial import polynomial as P
from scipy import signal


def impedance(l, c, kind, w0):
    # Each part's impedance as (numerator, denominator), ascending in s' = s / w0.
    if kind == "l":
        return [0.0, l * w0], [1.0]
    if kind == "c":
        return [1.0], [0.0, c * w0]
    if kind == "sr":  # sL + 1/(sC) = (s^2 LC + 1) / (sC)
        return [1.0, 0.0, l * c * w0 * w0], [0.0, c * w0]
    # parallel: sL / (1 + s^2 LC)
    return [0.0, l * w0], [1.0, 0.0, l * c * w0 * w0]


def add(a, b):
    return P.polyadd(P.polymul(a[0], b[1]), P.polymul(b[0], a[1])), P.polymul(a[1], b[1])


def main():
    lines = sys.stdin.read().split("\n")
    w0, rs, rl = map(float, lines[0].split())
    a, b, c, d = [1.0], [0.0], [0.0], [1.0]
    common = [1.0]  # the product of the arms' denominators, over which the matrix stands
    times = None
    for line in lines[1:]:
        words = line.split()
        if not words:
            continue
        if words[0] == "TIMES":
            times = np.array([float(x) for x in words[1:]])
            continue
        arm, joining = words[0], words[1]
        parts = [impedance(float(words[i]), float(words[i + 1]), words[i + 2], w0) for i in range(2, len(words), 3)]
        if joining == "parallel":
            y = None
            for n, q in parts:
                y = (q, n) if y is None else add(y, (q, n))
            z = (y[1], y[0])
        else:
            z = parts[0]
            for part in parts[1:]:
                z = add(z, part)
        n, q = z if arm == "series" else (z[1], z[0])
        common = P.polymul(common, q)
        # M = M T, source first: T = [[q, n], [0, q]] / q series, [[q, 0], [n, q]] / q shunt.
        if arm == "series":
            a, b, c, d = P.polymul(a, q), P.polyadd(P.polymul(a, n), P.polymul(b, q)), P.polymul(c, q), \
                P.polyadd(P.polymul(c, n), P.polymul(d, q))
        else:
            a, b, c, d = P.polyadd(P.polymul(a, q), P.polymul(b, n)), P.polymul(b, q), \
                P.polyadd(P.polymul(c, q), P.polymul(d, n)), P.polymul(d, q)
    den = P.polyadd(P.polyadd(P.polymul(a, [rl]), b), P.polymul(P.polyadd(P.polymul(c, [rl]), d), [rs]))
    num = P.polymul(common, [rl * 2 * np.sqrt(rs / rl)])
    system = signal.lti(num[::-1], den[::-1])
    scaled = times * w0
    _, step = signal.step(system, T=scaled)
    _, impulse = signal.impulse(system, T=scaled)
    for s, h in zip(step, impulse):
        print(f"{s:.15e} {h * w0:.15e}")


if __name__ == "__main__":
    main()
