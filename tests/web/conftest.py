"""A varnel-web of the build on a free loopback port, for the tests of one run."""
import os
import socket
import subprocess

import pytest

VARNEL_WEB = os.environ.get("VARNEL_WEB", "varnel-web")
VARNEL_DESIGN = os.environ.get("VARNEL_DESIGN", "varnel-design")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


@pytest.fixture(scope="session")
def studio():
    port = free_port()
    server = subprocess.Popen([VARNEL_WEB, "--listen", f"127.0.0.1:{port}"], stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    assert line.startswith("VARNEL studio"), server.stderr.read()
    yield f"127.0.0.1:{port}"
    server.terminate()
    server.wait(10)
