"""The module under test and varnel-design, both from the build folder
(PYTHONPATH and VARNEL_DESIGN are set by CTest)."""

import json
import os
import subprocess

import pytest


class DesignTool:
    """varnel-design run with arguments, as a user types them."""

    def __init__(self, path):
        self.path = path

    def run(self, *arguments):
        return subprocess.run([self.path, *arguments], capture_output=True, text=True, check=False)

    def record_text(self, *arguments):
        run = self.run(*arguments, "--json", "-")
        assert run.returncode == 0, run.stderr
        return run.stdout

    def record(self, *arguments):
        return json.loads(self.record_text(*arguments))

    def refusal(self, *arguments):
        """The one-line message of a run that fails, without the program's name."""
        run = self.run(*arguments)
        assert run.returncode in (1, 2), run.stdout
        assert run.stderr.startswith("varnel-design: ") and run.stderr.count("\n") == 1, run.stderr
        return run.stderr[len("varnel-design: "):-1]


@pytest.fixture(scope="session")
def tool():
    return DesignTool(os.environ["VARNEL_DESIGN"])
