#!/usr/bin/python3
"""A band-pass LC ladder designed, checked and plotted from Python.

Run it cell by cell in an editor that knows "# %%" cells, or as a whole:
    python3 docs/examples/band_pass_design.py [PICTURE.png]
It needs the module varnel (package python3-varnel, or PYTHONPATH=build/python
in a build tree) and matplotlib (python3-matplotlib).
"""

# %% The scheme: at most 1 dB loss from 2 to 3 kHz, at least 40 dB below
# 1 kHz and above 5 kHz; a Chebyshev T ladder between 600 ohm.
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt
import numpy as np
import varnel

design = varnel.design(approximation="chebyshev", response="bandpass", pass_db=-1, stop_db=-40,
                       edges_hz=(1e3, 2e3, 3e3, 5e3), source_ohm=600, ladder="T")
print(design)

# %% The same ladder with E96 parts (1 % steps), and what that does to the scheme.
rounded = varnel.standard_values(design, "E96")
for exact, standard in zip(design.elements, rounded.elements):
    print(f"{exact.designator:4} {exact.value:.6g} {exact.unit:2} -> E96 {standard.value:.3g} {standard.unit}")
for name, candidate in (("exact", design), ("E96", rounded)):
    check = varnel.check_scheme(candidate)
    print(f"{name:5}: worst pass-band loss {check.worst_pass_attenuation_db:.3f} dB, "
          f"least stop-band loss {check.least_stop_attenuation_db:.2f} dB -> {'meets' if check.passes else 'misses'}")

# %% E96 values fitted to the scheme instead: each part may take a neighbour
# of its nearest value, the combination with the best margin kept.
fitted = varnel.fit_standard_values(design, "E96")
print(f"fitted E96 ({fitted.search}): margin {fitted.margin_db:.3f} dB instead of {fitted.nearest_margin_db:.3f} dB "
      f"-> {'meets' if fitted.check.passes else 'misses'}")
for part in varnel.sensitivities(fitted.design)[:3]:
    print(f"  {part.designator:3} {part.worst_pass_db_per_percent:+.3f} dB pass band per +1 %")

# %% The yield with 1 % inductors and capacitors, nearest and fitted.
for name, candidate in (("E96", rounded), ("fitted E96", fitted.design)):
    run = varnel.tolerance_yield(candidate, {"L": 1, "C": 1}, trials=2000, seed=1)
    print(f"{name}: yield {100 * run.yield_fraction:.1f} % "
          f"(95 %: {100 * run.yield95[0]:.1f} .. {100 * run.yield95[1]:.1f} %)")

# %% The response of both against the scheme, 2000 frequencies in one call each.
hz = np.geomspace(300, 15e3, 2000)
fig, ax = plt.subplots(figsize=(8, 4.5), dpi=100)
for name, candidate, style in (("exact values", design, "-"), ("E96 values", rounded, "--")):
    ax.semilogx(hz, -varnel.response(candidate, hz).attenuation_db, style, label=name)
f1, f2, f3, f4 = design.requirements.edges_hz
shade = dict(color="tab:red", alpha=0.15, linewidth=0)
ax.fill_between([hz[0], f1], -40, 5, **shade)          # stop band: the loss must stay above 40 dB
ax.fill_between([f4, hz[-1]], -40, 5, **shade)
ax.fill_between([f2, f3], -1, -100, **shade, label="scheme")  # pass band: at most 1 dB loss
ax.set(xlabel="frequency (Hz)", ylabel="gain (dB)", ylim=(-80, 3), xlim=(hz[0], hz[-1]),
       title="Chebyshev band-pass T ladder, order %d, 600 ohm" % design.order)
ax.grid(True, which="both", alpha=0.3)
ax.legend(loc="lower center")
fig.tight_layout()
picture = sys.argv[1] if len(sys.argv) > 1 else "band_pass_design.png"
fig.savefig(picture)
print("plot:", picture)
