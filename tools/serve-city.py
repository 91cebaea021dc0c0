#!/usr/bin/env python3
"""Serves the generated city over HTTP on 127.0.0.1, every file made when it
is asked for, so that a city of several GB need not be stored.

    tools/serve-city.py --generator build/examples/generate/vexa-gltf-examples
                        [--levels N] [--seed S] [--port P] [--workers W]
                        [--port-file FILE]

The files come from the generator's --city-files mode, the function that
also writes the city to a folder (--city FOLDER), so both forms hold the same
bytes. Once listening it prints one line, "serving http://127.0.0.1:PORT/",
and serves until it is ended (SIGTERM or SIGINT); with --port-file it
writes the port to FILE instead. Port 0 (the default) takes a free one.
Paths the city has no file at get 404. A city the generator refuses
(--levels past 9) ends it with status 2 and the generator's one line,
before anything listens.
"""

import argparse
import os
import queue
import signal
import subprocess
import sys
import threading
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Generator:
    """One generator process answering a request at a time over its pipes."""

    def __init__(self, command):
        self.process = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE)

    def read(self, path):
        self.process.stdin.write(path.encode() + b"\n")
        self.process.stdin.flush()
        answer = self.process.stdout.readline().strip()
        if not answer:
            raise RuntimeError("the generator ended")
        if answer == b"missing":
            return None
        length = int(answer)
        data = self.process.stdout.read(length)
        if len(data) != length:
            raise RuntimeError("the generator ended within a file")
        return data

    def close(self):
        self.process.stdin.close()
        self.process.wait()


class Generators:
    """Several generators, so that concurrent requests are made in parallel."""

    def __init__(self, command, count, first):
        self.all = [first] + [Generator(command) for _ in range(count - 1)]
        self.idle = queue.Queue()
        for g in self.all:
            self.idle.put(g)

    def read(self, path):
        g = self.idle.get()
        try:
            return g.read(path)
        finally:
            self.idle.put(g)

    def close(self):
        for g in self.all:
            g.close()


def content_type(path):
    return "application/json" if path.endswith(".json") else "application/octet-stream"


def make_handler(generators):
    class CityHandler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def answer(self, with_body):
            path = urllib.parse.urlsplit(self.path).path
            name = urllib.parse.unquote(path[1:]) if path.startswith("/") else ""
            # One path a line to the generator: a line break inside is no file of the city.
            data = generators.read(name) if name and "\n" not in name else None
            if data is None:
                self.send_error(404, "the city has no file here")
                return
            self.send_response(200)
            self.send_header("Content-Type", content_type(path))
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            if with_body:
                self.wfile.write(data)

        def do_GET(self):
            self.answer(True)

        def do_HEAD(self):
            self.answer(False)

        def log_message(self, format, *args):
            pass

    return CityHandler


def main():
    parser = argparse.ArgumentParser(description="Serve the generated city over HTTP on 127.0.0.1.")
    parser.add_argument("--generator", required=True, help="the vexa-gltf-examples program")
    parser.add_argument("--levels", type=int, default=8, help="levels of the tile tree (default 8: 21,845 tiles)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--port", type=int, default=0, help="0: a free port")
    parser.add_argument("--workers", type=int, default=4, help="generator processes (default 4)")
    parser.add_argument("--port-file", help="where to write the port once listening")
    args = parser.parse_args()

    command = [args.generator, "--city-files", "--levels", str(args.levels), "--seed", str(args.seed)]
    # A city the generator refuses (its reason on standard error) is found by
    # the first generator, before the others start and anything listens.
    first = Generator(command)
    try:
        first.read("tileset.json")
    except (RuntimeError, OSError):
        return 2
    generators = Generators(command, max(1, args.workers), first)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(generators))
    server.daemon_threads = True

    def stop(signum, frame):
        threading.Thread(target=server.shutdown).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    port = server.server_address[1]
    if args.port_file:
        with open(args.port_file + ".part", "w") as f:
            f.write(str(port))
        os.replace(args.port_file + ".part", args.port_file)
    else:
        print("serving http://127.0.0.1:%d/" % port, flush=True)
    try:
        server.serve_forever()
    finally:
        server.server_close()
        generators.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
