#!/usr/bin/env python3
"""The tests' web server on the loopback address.

  serve.py --port-file FILE [--port N] [--tls CERT KEY] [--root DIR] [--record FILE]

Listens on 127.0.0.1 (port 0: any free port, written to --port-file once listening). Every
request is appended to --record as one JSON line (method, path, headers, body). Routes:

  /files/NAME                  the file NAME of --root (404 when missing); NAME is taken
                               percent-decoded as UTF-8, so a file may have any name
  /applet/NAME                 the same, where the product fetches its documents
  /unsized/NAME                the file NAME of --root without Content-Length: the connection's
                               close ends it, wherever the file ends
  /body?size=N[&length=0]      N bytes of a fixed pattern, with or without Content-Length
  /status?code=N[&reason=T]    an empty answer with that status line
  /header?name=H&size=N        status 200 with header H of N characters
  /country?value=V             status 200 with the header COUNTRY: V
  /redirect?to=URL[&code=N][&hops=K]
                               status N (302 when not given) with Location: URL; with K > 1,
                               Location is this route again (a relative address) with K - 1 hops
  /short?size=N&length=M       Content-Length M, then only N bytes, then the connection closes
  /endless                     a body without Content-Length that never ends
  /silent                      accepts and never answers
  /garbage                     bytes that are no HTTP answer, then the connection closes
  anything else                status 200, body "ok"

A file named NAME.status beside a served file gives that file's status code instead of 200.
"""
import argparse
import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlencode, urlsplit

PATTERN = bytes(range(32, 127))


def pattern(size):
    return (PATTERN * (size // len(PATTERN) + 1))[:size]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    server_version = "QrtTestServer"

    def log_message(self, fmt, *args):
        pass

    def record(self, body):
        if not self.server.record_file:
            return
        entry = {"method": self.command, "path": self.path,
                 "headers": {k: v for k, v in self.headers.items()},
                 "body": body.decode("utf-8", "replace")}
        with self.server.record_lock, open(self.server.record_file, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def answer(self, status, body=b"", headers=(), length=True, reason=None):
        self.send_response(status, reason)
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def handle_any(self):
        size = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(size) if size else b""
        self.record(body)
        url = urlsplit(self.path)
        query = {k: v[0] for k, v in parse_qs(url.query).items()}
        if url.path.startswith("/files/"):
            name = os.path.basename(unquote(url.path[len("/files/"):]))
            path = os.path.join(self.server.root or "", name)
            if not self.server.root or not os.path.isfile(path):
                return self.answer(404)
            status = 200
            if os.path.isfile(path + ".status"):
                status = int(open(path + ".status").read().strip())
            return self.answer(status, open(path, "rb").read())
        if url.path.startswith("/applet/"):
            # The product's documents, by their file name, from --root.
            path = os.path.join(self.server.root or "", os.path.basename(url.path))
            if not self.server.root or not os.path.isfile(path):
                return self.answer(404)
            return self.answer(200, open(path, "rb").read())
        if url.path.startswith("/unsized/"):
            path = os.path.join(self.server.root or "", os.path.basename(url.path))
            if not self.server.root or not os.path.isfile(path):
                return self.answer(404)
            return self.answer(200, open(path, "rb").read(), length=False)
        if url.path == "/body":
            return self.answer(200, pattern(int(query.get("size", "0"))), length=query.get("length") != "0")
        if url.path == "/status":
            return self.answer(int(query["code"]), reason=query.get("reason"))
        if url.path == "/header":
            return self.answer(200, b"ok", headers=[(query["name"], "h" * int(query["size"]))])
        if url.path == "/country":
            return self.answer(200, b"", headers=[("COUNTRY", query.get("value", ""))])
        if url.path == "/redirect":
            hops = int(query.get("hops", "1"))
            target = query.get("to", "")
            if hops > 1:
                again = dict(query, hops=str(hops - 1))
                target = "/redirect?" + urlencode(again)
            return self.answer(int(query.get("code", "302")), headers=[("Location", target)])
        if url.path == "/short":
            self.send_response(200)
            self.send_header("Content-Length", query["length"])
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(pattern(int(query["size"])))
            return
        if url.path == "/endless":
            self.send_response(200)
            self.end_headers()
            if self.command == "HEAD":
                return
            piece = pattern(65536)
            try:
                while True:
                    self.wfile.write(piece)
            except OSError:
                pass  # the client went away
            return
        if url.path == "/silent":
            time.sleep(3600)
            return
        if url.path == "/garbage":
            self.wfile.write(b"\x00\x01garbage, not an answer\r\n\r\n")
            return
        return self.answer(200, b"ok")

    do_GET = do_POST = do_HEAD = do_PUT = handle_any


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--root")
    parser.add_argument("--record")
    args = parser.parse_args()

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.root = args.root
    server.record_file = args.record
    server.record_lock = threading.Lock()
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        # The handshake happens in the request's own thread: a client that stalls it holds up no one else.
        server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    with open(args.port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(args.port_file + ".tmp", args.port_file)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
