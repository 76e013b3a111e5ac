"""The studio's round trip: a 7th-order elliptic ladder with its plots' data
through POST /api/design, median and 99th percentile with 1 and with 50
clients, and the size of the page's first load.

    python3 tests/benchmarks/web_round_trip.py build/varnel-web [SECONDS]
"""
import http.client
import json
import socket
import statistics
import subprocess
import sys
import threading
import time

REQUEST = json.dumps({"options": {"approximation": "elliptic", "edges": "10MHz,13MHz", "pass-db": "-0.5",
                                  "stop-db": "-50", "order": "7"}})


def round_trips(host, clients, seconds):
    latencies, end = [], time.monotonic() + seconds

    def client():
        connection = http.client.HTTPConnection(host, timeout=30)
        while time.monotonic() < end:
            began = time.monotonic()
            connection.request("POST", "/api/design", body=REQUEST, headers={"Content-Type": "application/json"})
            reply = connection.getresponse()
            body = reply.read()
            assert reply.status == 200 and len(json.loads(body)["response"]["hz"]) > 100
            latencies.append(time.monotonic() - began)

    threads = [threading.Thread(target=client) for _ in range(clients)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    latencies.sort()
    return len(latencies), 1000 * statistics.median(latencies), 1000 * latencies[int(0.99 * (len(latencies) - 1))]


def first_load(host):
    total = 0
    for path in ("/", "/studio.css", "/chart.js", "/studio.js"):
        connection = http.client.HTTPConnection(host, timeout=30)
        connection.request("GET", path)
        total += len(connection.getresponse().read())
    return total


def main():
    program, seconds = sys.argv[1], float(sys.argv[2]) if len(sys.argv) > 2 else 10
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    server = subprocess.Popen([program, "--listen", f"127.0.0.1:{port}"], stdout=subprocess.PIPE, text=True)
    server.stdout.readline()
    host = f"127.0.0.1:{port}"
    try:
        print(f"first load: {first_load(host)} bytes (page, style, Chart.js, script)")
        for clients in (1, 50):
            count, median, p99 = round_trips(host, clients, seconds)
            print(f"{clients:2d} clients, {seconds:g} s: {count} round trips, median {median:.1f} ms, p99 {p99:.1f} ms")
    finally:
        server.terminate()
        server.wait()


if __name__ == "__main__":
    main()
