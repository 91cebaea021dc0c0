#!/usr/bin/env python3
"""Serves a folder on 127.0.0.1 for the viewer's tests of tilesets over HTTP.

  tile_server.py ROOT PORT_FILE [--slow SECONDS [--slow-only SUFFIX]] [--drop N] [--busy N] [--gzip]
                 [--tls PEM] [--header "NAME: VALUE"]... [--etag] [--last-modified]

It listens on a free port of 127.0.0.1 only and writes that port to
PORT_FILE once it accepts connections. --slow waits that long before each
answer (with --slow-only, only before those whose path ends in SUFFIX: a
server that answers the tileset and stalls on its tiles); --drop closes the connection without an answer for the first N
requests; --busy answers 503 to the N requests after those; --gzip sends every file gzip-encoded (Content-Encoding: gzip) to
a client that accepts it; --tls serves HTTPS with the certificate and key
in PEM. --header adds that header to every answer of a file; --etag and
--last-modified send the file's ETag (of its bytes) or Last-Modified (its
time) and answer 304 Not Modified to a request whose If-None-Match or
If-Modified-Since shows it has the file, logged "not modified PATH". A
file that is not there is a 404. Each request's
path is appended to PORT_FILE.log, "gzip-encoded PATH" for each answer
sent encoded, and "in flight N" each time more requests than ever before
are being answered at once.
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import ssl
import threading
import time


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("root")
    parser.add_argument("port_file")
    parser.add_argument("--slow", type=float, default=0)
    parser.add_argument("--slow-only", default="")
    parser.add_argument("--drop", type=int, default=0)
    parser.add_argument("--busy", type=int, default=0)
    parser.add_argument("--gzip", action="store_true")
    parser.add_argument("--tls")
    parser.add_argument("--header", action="append", default=[])
    parser.add_argument("--etag", action="store_true")
    parser.add_argument("--last-modified", action="store_true")
    args = parser.parse_args()
    drops = {"left": args.drop, "busy": args.busy}
    flight = {"now": 0, "most": 0}
    lock = threading.Lock()
    log_path = args.port_file + ".log"

    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=args.root, **k)

        def log_message(self, *a):
            pass

        def do_GET(self):
            with lock:
                with open(log_path, "a") as log:
                    log.write(self.path + "\n")
                drop = drops["left"] > 0
                busy = not drop and drops["busy"] > 0
                if drop:
                    drops["left"] -= 1
                elif busy:
                    drops["busy"] -= 1
            if drop:
                self.close_connection = True
                return
            if busy:
                self.send_error(503)
                return
            self.count_in_flight(1)
            try:
                self.answer()
            finally:
                self.count_in_flight(-1)

        def count_in_flight(self, change):
            with lock:
                flight["now"] += change
                if flight["now"] > flight["most"]:
                    flight["most"] = flight["now"]
                    with open(log_path, "a") as log:
                        log.write("in flight %d\n" % flight["most"])

        def log(self, line):
            with lock:
                with open(log_path, "a") as log:
                    log.write(line + "\n")

        def validators(self, path, body):
            found = {}
            if args.etag:
                found["ETag"] = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
            if args.last_modified:
                found["Last-Modified"] = email.utils.formatdate(os.path.getmtime(path), usegmt=True)
            return found

        def not_modified(self, path, validators):
            match = self.headers.get("If-None-Match")
            if "ETag" in validators and match:
                return match == validators["ETag"]
            since = self.headers.get("If-Modified-Since")
            if "Last-Modified" in validators and since:
                return email.utils.parsedate_to_datetime(since).timestamp() >= int(os.path.getmtime(path))
            return False

        def send_extra_headers(self, validators):
            for header in args.header:
                name, value = header.split(":", 1)
                self.send_header(name.strip(), value.strip())
            for name, value in validators.items():
                self.send_header(name, value)

        def answer(self):
            if args.slow and self.path.split("?")[0].endswith(args.slow_only):
                time.sleep(args.slow)
            path = self.translate_path(self.path)
            if not os.path.isfile(path):
                self.send_error(404)
                return
            with open(path, "rb") as f:
                body = f.read()
            validators = self.validators(path, body)
            if self.not_modified(path, validators):
                # Logged before the answer goes: a client that has its answer
                # reads a log that already holds it.
                self.log("not modified " + self.path)
                self.send_response(304)
                self.send_extra_headers(validators)
                self.end_headers()
                return
            self.send_response(200)
            if args.gzip and "gzip" in self.headers.get("Accept-Encoding", ""):
                body = gzip.compress(body)
                self.send_header("Content-Encoding", "gzip")
                with lock:
                    with open(log_path, "a") as log:
                        log.write("gzip-encoded " + self.path + "\n")
            self.send_extra_headers(validators)
            self.send_header("Content-Type", "application/octet-stream")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    # A client that gave up (a timeout the test asked for) is no fault to print.
    server.handle_error = lambda request, address: None
    temporary = args.port_file + ".part"
    with open(temporary, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(temporary, args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
