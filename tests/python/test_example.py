"""docs/examples/band_pass_design.py runs as the README shows it: the E96
values miss the scheme, the fitted ones meet it, and the plot is a PNG."""

import os
import pathlib
import subprocess
import sys

import pytest

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "docs" / "examples" / "band_pass_design.py"


def test_the_band_pass_example_runs_and_draws_its_plot(tmp_path):
    pytest.importorskip("matplotlib")
    picture = tmp_path / "plot.png"
    run = subprocess.run([sys.executable, str(EXAMPLE), str(picture)], capture_output=True, text=True,
                         env=dict(os.environ, MPLCONFIGDIR=str(tmp_path)), check=False)
    assert run.returncode == 0, run.stderr
    assert "E96  : worst pass-band loss 1.014 dB, least stop-band loss 40.20 dB -> misses" in run.stdout
    assert "fitted E96 (exhaustive): margin 0.037 dB instead of -0.014 dB -> meets" in run.stdout
    assert picture.read_bytes().startswith(b"\x89PNG\r\n\x1a\n")
