"""Step and impulse responses of active cascades and Sallen-Key chains by
scipy.signal, from the circuits alone. sympy forms every section's transfer
function: a cascade section's from its modified nodal equations (node
voltages and op-amp output currents, the source node at 1 V), a chain
section's by walking its RC steps from the amplifier input back. The
sections' functions are multiplied in s scaled by W0; scipy.signal.step and
impulse give the responses.

Input: "W0 GBW" (GBW 0: ideal op-amps, else A(s) = 1e5 / (1 + s 1e5 / (2 pi GBW))),
then for a cascade one block per section:
  "section OUTPUT_NODE NODE_COUNT", then "R FROM TO OHM", "C FROM TO FARAD",
  "A PLUS MINUS OUTPUT" lines (node 0 ground, node 1 the source);
for a chain one block per section:
  "chain GAIN", then per step "step SHUNT_TO_OUTPUT Y_REAL Y_SLOPE Z_REAL Z_INVERSE_SLOPE"
  (shunt admittance Y_REAL + s Y_SLOPE, series impedance Z_REAL + Z_INVERSE_SLOPE / s);
then "TIMES t1 t2 ...". Prints "step impulse" at each time, one line each.
"""
import sys

import numpy as np
import sympy as sp
from scipy import signal

X = sp.Symbol("x")


def cascade_section(lines, w0, gbw):
    out, count = int(lines[0][1]), int(lines[0][2])
    parts = [l for l in lines[1:] if l[0] in ("R", "C")]
    amps = [l for l in lines[1:] if l[0] == "A"]
    nodes = count - 2
    n = nodes + len(amps)
    m = sp.zeros(n, n)
    rhs = sp.zeros(n, 1)
    s = w0 * X

    def stamp(row, node, value):
        if node >= 2:
            m[row, node - 2] += value
        elif node == 1:
            rhs[row] -= value

    for kind, a, b, value in parts:
        a, b, value = int(a), int(b), float(value)
        y = 1 / sp.Float(value) if kind == "R" else s * sp.Float(value)
        for p, q in ((a, b), (b, a)):
            if p >= 2:
                stamp(p - 2, p, y)
                stamp(p - 2, q, -y)
    for k, (_, plus, minus, output) in enumerate(amps):
        plus, minus, output = int(plus), int(minus), int(output)
        row = nodes + k
        m[output - 2, row] -= 1
        inverse_gain = 0 if gbw == 0 else (1 + s * 1e5 / (2 * np.pi * gbw)) / 1e5
        stamp(row, output, inverse_gain)
        stamp(row, plus, -1)
        stamp(row, minus, 1)
    determinant = sp.expand(m.det(method="berkowitz"))
    m_out = m.copy()
    m_out[:, out - 2] = rhs
    numerator = sp.expand(m_out.det(method="berkowitz"))
    return numerator, determinant


def chain_section(lines, w0):
    gain = sp.Float(float(lines[0][1]))
    s = w0 * X
    voltage, current = sp.Integer(1), sp.Integer(0)
    for _, to_output, y_real, y_slope, z_real, z_inverse in lines[1:]:
        across = voltage - gain if to_output == "1" else voltage
        current = current + across * (float(y_real) + s * float(y_slope))
        voltage = voltage + (float(z_real) + float(z_inverse) / s) * current
    numerator, denominator = sp.fraction(sp.together(gain / voltage))
    return sp.expand(numerator), sp.expand(denominator)


def coefficients(expression):
    # Descending. Floating-point sums that should cancel leave terms near
    # 1e-16 of the others (a spurious leading term is a pole far out): dropped.
    c = np.array([float(v) for v in sp.Poly(expression, X).all_coeffs()])
    c[np.abs(c) < 1e-14 * np.max(np.abs(c))] = 0
    return np.trim_zeros(c, "f")


def main():
    words = [line.split() for line in sys.stdin.read().split("\n") if line.split()]
    w0, gbw = float(words[0][0]), float(words[0][1])
    blocks, times = [], None
    for line in words[1:]:
        if line[0] == "TIMES":
            times = np.array([float(t) for t in line[1:]])
        elif line[0] in ("section", "chain"):
            blocks.append([line])
        else:
            blocks[-1].append(line)
    numerator, denominator = np.array([1.0]), np.array([1.0])
    for block in blocks:
        if block[0][0] == "section":
            n, d = cascade_section(block, w0, gbw)
        else:
            n, d = chain_section(block, w0)
        numerator = np.polymul(numerator, coefficients(n))
        denominator = np.polymul(denominator, coefficients(d))
    scale = denominator[0]
    system = signal.lti(numerator / scale, denominator / scale)
    _, step = signal.step(system, T=times * w0)
    _, impulse = signal.impulse(system, T=times * w0)
    for a, b in zip(step, impulse * w0):
        print(f"{a:.17g} {b:.17g}")


main()
