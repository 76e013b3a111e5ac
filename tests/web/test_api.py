"""The studio's API against varnel-design itself: the same request gives the
same record to the byte; what a hostile or careless client sends is refused
with one clear line while the server keeps serving; many clients at once."""
import http.client
import json
import os
import statistics
import subprocess
import threading
import time

import pytest

from conftest import VARNEL_DESIGN

REQUESTS = {
    "elliptic low-pass ladder": {"approximation": "elliptic", "edges": "10MHz,13MHz", "pass-db": "-0.5",
                                 "stop-db": "-50"},
    "band-pass Pi ladder, E24 fitted": {"approximation": "elliptic", "response": "bandpass",
                                        "edges": "8MHz,9.5MHz,10.5MHz,12.5MHz", "ladder": "pi", "series": "E24",
                                        "fit": True},
    "ladder with a yield run": {"edges": "1k,2k", "tolerance": "L=5%,C=5%", "trials": "200"},
    "Sallen-Key chain, gain 2": {"filter": "active", "topology": "sallen-key-chain", "edges": "1k,3k", "gain": "2"},
    "cascade band-pass, 1 MHz op-amps, E12": {"filter": "active", "approximation": "chebyshev",
                                              "response": "bandpass", "edges": "800,950,1050,1250", "gbw": "1MHz",
                                              "series": "E12"},
}


def post(host, path, body, headers=None, raw=None):
    connection = http.client.HTTPConnection(host, timeout=30)
    connection.request("POST", path, body=raw if raw is not None else json.dumps(body),
                       headers={"Content-Type": "application/json", **(headers or {})})
    reply = connection.getresponse()
    status, data = reply.status, reply.read()
    connection.close()
    return status, json.loads(data)


def command_line(options):
    arguments = []
    for name, value in options.items():
        arguments += [f"--{name}"] if value is True else [f"--{name}", value]
    return arguments


@pytest.mark.parametrize("options", REQUESTS.values(), ids=REQUESTS.keys())
def test_the_api_answers_the_record_varnel_design_writes(studio, options, tmp_path):
    status, answer = post(studio, "/api/design", {"options": options})
    assert status == 200, answer
    written = subprocess.run([VARNEL_DESIGN, *command_line(options), "--json", "-"], capture_output=True,
                             check=True).stdout.decode()
    assert answer["record"] == written
    netlist = subprocess.run([VARNEL_DESIGN, *command_line(options), "--spice", "-"], capture_output=True,
                             check=True).stdout.decode()
    assert answer["netlist"] == netlist
    # The record as the request, as --from takes it.
    record = tmp_path / "design.json"
    record.write_text(written)
    status, again = post(studio, "/api/design", {"record": json.loads(written)})
    assert status == 200, again
    from_record = subprocess.run([VARNEL_DESIGN, "--from", record, "--json", "-"], capture_output=True,
                                 check=True).stdout.decode()
    assert again["record"] == from_record


def test_the_verdict_and_plot_data_agree_with_the_record(studio):
    status, answer = post(studio, "/api/analysis", {"options": REQUESTS["band-pass Pi ladder, E24 fitted"]})
    assert status == 200
    record = json.loads(answer["record"])
    fitted = record["analysis"]["fittedValues"]["check"] if "fittedValues" in record["analysis"] else None
    assert fitted is not None and answer["check"]["passes"] == fitted["passes"]
    response = answer["response"]
    assert len(response["hz"]) == len(response["attenuationDb"]) == len(response["groupDelayS"]) > 100
    assert "Standard values fitted" in answer["report"]


def raw_request(host, text):
    with __import__("socket").create_connection(host.split(":")[0:1] + [int(host.split(":")[1])], 10) as s:
        s.sendall(text.encode("latin-1"))
        data = b""
        while chunk := s.recv(65536):
            data += chunk
    head, _, body = data.partition(b"\r\n\r\n")
    return int(head.split()[1]), body


REFUSALS = {
    "malformed JSON": ("/api/design", None, '{"options": {"edges": "1k,2k"', 400, "not JSON"),
    "unknown field": ("/api/design", {"options": {"edges": "1k,2k"}, "path": "/etc/passwd"}, None, 400,
                      "no such field"),
    "unknown option": ("/api/design", {"options": {"edgez": "1k,2k"}}, None, 400, "not an option"),
    "an option that writes a file": ("/api/design", {"options": {"edges": "1k,2k", "json": "/tmp/x"}}, None, 400,
                                     "not an option"),
    "reading a record file": ("/api/design", {"options": {"from": "/etc/passwd"}}, None, 400, "not an option"),
    "a bad value": ("/api/design", {"options": {"edges": "1k,2kx"}}, None, 400, "--edges"),
    "hostile string": ("/api/design", {"options": {"edges": "1k\u0000\u001b[2J<script>alert(1)</script>"}}, None,
                       400, "--edges"),
    "a value that is no text": ("/api/design", {"options": {"edges": ["1k", "2k"]}}, None, 400, "--edges"),
    "a record of nonsense": ("/api/design", {"record": {"format": "varnel-design-record", "version": 99}}, None, 400,
                             ""),
    "huge body": ("/api/design", None, '{"options": {"edges": "' + "1" * 300_000 + '"}}', 413, "larger"),
}


@pytest.mark.parametrize("case", REFUSALS.values(), ids=REFUSALS.keys())
def test_a_bad_request_is_refused_with_one_line_and_the_server_keeps_serving(studio, case):
    path, body, raw, expected, words = case
    status, answer = post(studio, path, body, raw=raw)
    assert status == expected
    assert words in answer["error"] and "\n" not in answer["error"]
    assert post(studio, "/api/design", {"options": {"edges": "1k,2k"}})[0] == 200


@pytest.mark.parametrize("target", ["/../../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/..%2fCMakeLists.txt",
                                    "/studio.js/../../main.cpp", "/usr/share/javascript/chart.js/chart.js"])
def test_no_path_reaches_a_file_beyond_the_page(studio, target):
    status, body = raw_request(studio, f"GET {target} HTTP/1.1\r\nHost: {studio}\r\nConnection: close\r\n\r\n")
    assert status in (400, 404) and b"root:" not in body


def test_a_wrong_host_is_refused(studio):
    status, answer = post(studio, "/api/design", {"options": {"edges": "1k,2k"}}, headers={"Host": "evil.example"})
    assert status == 403 and "answers only for" in answer["error"]
    status, _ = raw_request(studio, f"GET / HTTP/1.1\r\nHost: attacker.example:80\r\nConnection: close\r\n\r\n")
    assert status == 403


def test_the_page_and_its_chart_library_are_served(studio):
    for path, words in (("/", b"VARNEL studio"), ("/chart.js", b"Chart"), ("/studio.js", b"OPTIONS")):
        status, body = raw_request(studio, f"GET {path} HTTP/1.1\r\nHost: {studio}\r\nConnection: close\r\n\r\n")
        assert status == 200 and words in body


def test_fifty_clients_at_once_get_every_answer(studio):
    seconds = float(os.environ.get("VARNEL_LOAD_SECONDS", "5"))
    body = json.dumps({"options": REQUESTS["elliptic low-pass ladder"]})
    latencies, failures, end = [], [], time.monotonic() + seconds

    def client():
        connection, reused = http.client.HTTPConnection(studio, timeout=30), False
        while time.monotonic() < end:
            began = time.monotonic()
            try:
                connection.request("POST", "/api/design", body=body, headers={"Content-Type": "application/json"})
                reply = connection.getresponse()
                reply.read()
                (latencies if reply.status == 200 else failures).append(time.monotonic() - began)
                reused = True
            except (OSError, http.client.HTTPException) as error:
                # An idle kept-alive connection the server closed just as the
                # next request went out is retried on a new one, as browsers
                # do (RFC 9112 9.3.1); any failure on a new connection counts.
                stale = reused and isinstance(error, (ConnectionResetError, BrokenPipeError,
                                                      http.client.RemoteDisconnected))
                if not stale:
                    failures.append(repr(error))
                connection.close()
                connection, reused = http.client.HTTPConnection(studio, timeout=30), False

    threads = [threading.Thread(target=client) for _ in range(50)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    assert not failures
    latencies.sort()
    print(f"\n50 clients, {seconds:g} s: {len(latencies)} designs, median "
          f"{1000 * statistics.median(latencies):.1f} ms, p99 {1000 * latencies[int(0.99 * len(latencies))]:.1f} ms")


def get(host, path, method="GET"):
    connection = http.client.HTTPConnection(host, timeout=30)
    connection.request(method, path)
    reply = connection.getresponse()
    status, data = reply.status, json.loads(reply.read())
    connection.close()
    return status, data


def test_a_yield_run_tells_its_progress_and_answers_the_programs_record(studio):
    options = {"approximation": "elliptic", "edges": "10MHz,13MHz", "tolerance": "L=2%,C=2%", "trials": "20000"}
    status, started = post(studio, "/api/jobs", {"options": options})
    assert status == 202
    seen = []
    while True:
        status, answer = get(studio, f"/api/jobs/{started['job']}")
        if status != 202:
            break
        seen.append(answer["done"])
        time.sleep(0.05)
    assert status == 200, answer
    written = subprocess.run([VARNEL_DESIGN, *command_line(options), "--json", "-"], capture_output=True,
                             check=True).stdout.decode()
    assert answer["record"] == written and "Tolerance yield" in answer["report"]
    assert seen == sorted(seen)
    assert get(studio, f"/api/jobs/{started['job']}")[0] == 404, "an answer is taken once"


LONG_JOBS = {
    "yield run of a lossy ladder": {"approximation": "chebyshev", "response": "bandpass",
                                    "edges": "9MHz,9.8MHz,10.2MHz,11MHz", "order": "14", "q": "L=100,C=500",
                                    "tolerance": "L=2%,C=2%", "trials": "20000"},
    "fit of a cascade by coordinate descent": {"filter": "active", "approximation": "chebyshev",
                                               "response": "bandpass", "edges": "9k,9.8k,10.2k,11k", "order": "20",
                                               "series": "E192", "fit": True},
}


def section(report, heading):
    return report[report.index(heading):]


@pytest.mark.parametrize("options", LONG_JOBS.values(), ids=LONG_JOBS.keys())
def test_a_cancelled_job_stops_within_a_second_and_answers_what_it_found(studio, options):
    job = post(studio, "/api/jobs", {"options": options})[1]["job"]
    if "trials" in options:
        while get(studio, f"/api/jobs/{job}")[1].get("done", 0) == 0:
            time.sleep(0.02)
    else:
        time.sleep(0.3)
    cancelled_at = time.monotonic()
    assert get(studio, f"/api/jobs/{job}", "DELETE") == (200, {"cancelled": True})
    while (reply := get(studio, f"/api/jobs/{job}"))[0] == 202:
        time.sleep(0.02)
    stopped_after = time.monotonic() - cancelled_at
    print(f"stopped {stopped_after * 1000:.0f} ms after the cancel")
    # The aim is a second in the release build; a build with the sanitizers
    # runs the same work several times slower.
    assert stopped_after < (6.0 if os.environ.get("VARNEL_SANITIZED") == "1" else 1.5)
    status, answer = reply
    assert status == 200 and answer["state"] == "cancelled", answer
    assert answer["report"].startswith("Cancelled: what was found until then")
    if "trials" in options:
        run = answer["trialsRun"]
        assert 0 < run < 20000 and answer["trialsAsked"] == 20000
        # The yield is the one of a run of that many trials, as varnel-design gives it.
        whole = subprocess.run([VARNEL_DESIGN, *command_line({**options, "trials": str(run)})],
                               capture_output=True, check=True, text=True).stdout
        assert section(answer["report"], "Tolerance yield") == section(whole, "Tolerance yield")
    else:
        assert "interrupted" in answer["report"]
        assert answer["check"]["passes"] is not None
    assert get(studio, f"/api/jobs/{job}")[0] == 404, "an answer is taken once"
    assert get(studio, "/api/jobs/../../etc/passwd")[0] == 404


TOUCHSTONE = {
    "elliptic low-pass ladder": REQUESTS["elliptic low-pass ladder"],
    "band-pass Pi, E24 fitted, lossy parts, 75 ohm ports": {
        **REQUESTS["band-pass Pi ladder, E24 fitted"], "q": "L=80,C=400", "ref-ohm": "75"},
}


@pytest.mark.parametrize("options", TOUCHSTONE.values(), ids=TOUCHSTONE.keys())
def test_the_touchstone_download_is_the_file_varnel_design_writes(studio, options, tmp_path):
    status, answer = post(studio, "/api/touchstone", {"options": options})
    assert status == 200, answer
    written = tmp_path / "design.s2p"
    subprocess.run([VARNEL_DESIGN, *command_line(options), "--touchstone", str(written)], capture_output=True,
                   check=True)
    assert answer["touchstone"] == written.read_text()


TOUCHSTONE_REFUSALS = {
    "Sallen-Key chain": ({"filter": "active", "topology": "sallen-key-chain", "edges": "1k,3k"}, "", 400),
    "cascade": ({"filter": "active", "edges": "1k,3k"}, "", 400),
    "reference out of range": ({"edges": "1k,3k", "ref-ohm": "-5"}, "ref-ohm", 400),
}


@pytest.mark.parametrize("options, field, code", TOUCHSTONE_REFUSALS.values(), ids=TOUCHSTONE_REFUSALS.keys())
def test_a_touchstone_file_is_only_of_a_ladder(studio, options, field, code):
    status, answer = post(studio, "/api/touchstone", {"options": options})
    assert status == code and answer["field"] == field and "\n" not in answer["error"], answer
