#!/usr/bin/env python3
"""A small leaderboard web service on loopback, for the client's tests.

It speaks the three form-post paths and their JSON replies over HTTPS with a certificate it
makes with the `openssl` command (a test CA, and a server certificate signed by it, both kept in
--certs, by default --dir), and it can be told to misbehave. Everything goes through files:

  ca.pem            (in --certs) the test CA: what the client must be told to trust
  port              written once the service listens (its port number)
  events.jsonl      one JSON object a line: {"event": "connection"} when a client connects,
                    {"event": "tls_failure"} when it broke off the TLS handshake,
                    {"event": "request", ...} when a request arrives and {"event": "reply", ...}
                    after it was answered
  control.json      read at every request; a new "seq" applies it once:
                    {"seq": 1, "api_key": "...", "boards": {"7": [["Ana", 300], ...]},
                     "replies": [{"kind": "http", "status": 500}, ...]}
                    Each request to the service takes the next of "replies" (then behaves
                    normally). Kinds: "normal", "http" (status, body), "raw" (a 200 with body),
                    "drop" (close without a reply), "oversize" (a 200 of "bytes" bytes),
                    "omit_status", "omit_entries"; any reply may also have "delay" (seconds).

The service ends when its standard input closes, so it never outlives the test that started it.
"""
import argparse
import hashlib
import json
import os
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PATHS = {
    "/api/v1/leaderboards/storescore": "store",
    "/api/v1/leaderboards/getallscores": "all",
    "/api/v1/leaderboards/changeusername": "rename",
}


def run(*cmd):
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_certificates(folder, san):
    """The test CA (once per folder) and a server certificate for `san`, signed by it."""
    ca_key, ca_pem = os.path.join(folder, "ca.key"), os.path.join(folder, "ca.pem")
    if not os.path.exists(ca_pem):
        run("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", ca_key, "-out", ca_pem + ".tmp", "-days", "2",
            "-subj", "/CN=Spellwave test CA",
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign")
        os.replace(ca_pem + ".tmp", ca_pem)
    tag = hashlib.sha1(san.encode()).hexdigest()[:10]
    key, pem = os.path.join(folder, f"server-{tag}.key"), os.path.join(folder, f"server-{tag}.pem")
    if not os.path.exists(pem):
        csr, ext = pem + ".csr", pem + ".ext"
        run("openssl", "req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
            "-nodes", "-keyout", key, "-out", csr, "-subj", "/CN=leaderboard test service")
        with open(ext, "w") as f:
            f.write(f"subjectAltName={san}\nbasicConstraints=CA:FALSE\n"
                    "extendedKeyUsage=serverAuth\n")
        run("openssl", "x509", "-req", "-in", csr, "-CA", ca_pem, "-CAkey", ca_key,
            "-CAcreateserial", "-out", pem + ".tmp", "-days", "2", "-extfile", ext)
        os.replace(pem + ".tmp", pem)
    return pem, key


class Board:
    """Players and their best points, ranked by points (earlier first on a tie)."""

    def __init__(self):
        self.rows = []  # [name, points]

    def entries(self):
        order = sorted(range(len(self.rows)), key=lambda i: (-self.rows[i][1], i))
        return [{"rank": r + 1, "name": self.rows[i][0], "points": self.rows[i][1]}
                for r, i in enumerate(order)]

    def find(self, name):
        return next((row for row in self.rows if row[0] == name), None)


class State:
    def __init__(self, folder, api_key):
        self.folder = folder
        self.api_key = api_key
        self.boards = {}
        self.replies = []
        self.seq = None
        self.lock = threading.Lock()

    def note(self, event):
        with self.lock:
            with open(os.path.join(self.folder, "events.jsonl"), "a", encoding="utf-8") as f:
                f.write(json.dumps(event) + "\n")

    def take_reply(self):
        """Applies a new control file, then takes the next scripted reply."""
        with self.lock:
            try:
                with open(os.path.join(self.folder, "control.json"), encoding="utf-8") as f:
                    control = json.load(f)
            except (OSError, ValueError):
                control = None
            if control is not None and control.get("seq") != self.seq:
                self.seq = control.get("seq")
                self.api_key = control.get("api_key", self.api_key)
                for board_id, rows in control.get("boards", {}).items():
                    self.boards[int(board_id)] = b = Board()
                    b.rows = [[name, int(points)] for name, points in rows]
                self.replies = list(control.get("replies", []))
            return self.replies.pop(0) if self.replies else {}

    def answer(self, op, form):
        """The service's own answer: (JSON object, service code)."""
        def status(code, msg):
            return {"status": {"code": code, "msg": msg}}

        with self.lock:
            key = form.get("api_key", "")
            if key != self.api_key:
                # Echoes what it got, as careless services do: the client must not log it.
                return status(-1, f"no board for key {key}"), -1
            try:
                board = self.boards.setdefault(int(form.get("board_id", "")), Board())
            except ValueError:
                return status(-2, "board_id is not a number"), -2
            if op == "store":
                name = form.get("username", "")
                try:
                    points = int(float(form.get("score", "")))
                except ValueError:
                    return status(-3, "score is not a number"), -3
                row = board.find(name)
                if row:
                    row[1] = max(row[1], points)
                else:
                    board.rows.append([name, points])
                return status(0, "stored"), 0
            if op == "rename":
                old, new = form.get("old_name", ""), form.get("new_name", "")
                row = board.find(old)
                if row is None:
                    return status(-12, "user not found"), -12
                if board.find(new) is not None:
                    return status(-13, "username already taken"), -13
                row[0] = new
            reply = status(0, "ok")
            reply["entries"] = board.entries()
            return reply, 0


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"  # one exchange a connection: a dropped one is never retried

    def log_message(self, *args):
        pass

    def send_body(self, code, body, content_type="application/json"):
        data = body.encode("utf-8") if isinstance(body, str) else body
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        self.send_body(405, "only POST")

    def do_POST(self):
        state = self.server.state
        length = int(self.headers.get("Content-Length") or 0)
        raw = self.rfile.read(length) if length > 0 else b""
        op = PATHS.get(self.path)
        state.note({"event": "request", "path": self.path,
                    "content_type": self.headers.get("Content-Type", ""),
                    "body": raw.decode("latin-1"), "time": time.time()})
        if op is None:
            self.send_body(404, "no such path")
            return
        reply = state.take_reply()
        time.sleep(float(reply.get("delay", 0)))
        kind = reply.get("kind", "normal")
        try:
            if kind == "drop":
                self.close_connection = True
                self.server.drop(self)
            elif kind == "http":
                self.send_body(int(reply.get("status", 500)), reply.get("body", "failure"))
            elif kind == "raw":
                self.send_body(200, reply.get("body", ""))
            elif kind == "oversize":
                size = int(reply.get("bytes", 2 << 20))
                head = b'{"status":{"code":0,"msg":"'
                tail = b'"},"entries":[]}'
                self.send_body(200, head + b"x" * max(0, size - len(head) - len(tail)) + tail)
            else:
                try:
                    form = dict(urllib.parse.parse_qsl(raw.decode("ascii"), keep_blank_values=True,
                                                       encoding="utf-8", errors="strict"))
                except (UnicodeDecodeError, ValueError):
                    self.send_body(400, "not a form")
                    return
                answer, code = state.answer(op, form)
                if kind == "omit_status":
                    answer.pop("status", None)
                if kind == "omit_entries":
                    answer.pop("entries", None)
                self.send_body(200, json.dumps(answer))
                state.note({"event": "reply", "path": self.path, "code": code})
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass  # the client gave up (a time-out, a cut-off body)


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, address, state, tls):
        super().__init__(address, Handler)
        self.state = state
        self.tls = tls

    def drop(self, handler):
        try:
            handler.connection.close()
        except OSError:
            pass

    def finish_request(self, request, client_address):
        # The handshake runs here, in the connection's own thread, so a slow or refused client
        # never holds up the others.
        self.state.note({"event": "connection"})
        if self.tls is not None:
            request.settimeout(10)
            try:
                request = self.tls.wrap_socket(request, server_side=True)
            except (ssl.SSLError, OSError) as e:
                self.state.note({"event": "tls_failure", "error": str(e)})
                return
        try:
            super().finish_request(request, client_address)
        finally:
            if self.tls is not None:
                try:
                    request.close()
                except OSError:
                    pass


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--dir", required=True)
    p.add_argument("--certs", help="where the certificates are made and kept (default: --dir)")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--api-key", default="test-key")
    p.add_argument("--san", default="IP:127.0.0.1,DNS:localhost")
    p.add_argument("--plain", action="store_true", help="serve http, not https")
    p.add_argument("--lifetime", type=float, default=600)
    args = p.parse_args()

    os.makedirs(args.dir, exist_ok=True)
    tls = None
    if not args.plain:
        certs = args.certs or args.dir
        os.makedirs(certs, exist_ok=True)
        pem, key = make_certificates(certs, args.san)
        tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        tls.load_cert_chain(pem, key)
    state = State(args.dir, args.api_key)
    server = Server(("127.0.0.1", args.port), state, tls)
    port_file = os.path.join(args.dir, "port")
    with open(port_file + ".tmp", "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(port_file + ".tmp", port_file)

    def watch_stdin():
        try:
            sys.stdin.buffer.read()
        finally:
            server.shutdown()

    threading.Thread(target=watch_stdin, daemon=True).start()
    threading.Timer(args.lifetime, server.shutdown).start()
    server.serve_forever(poll_interval=0.05)
    os._exit(0)


if __name__ == "__main__":
    main()
