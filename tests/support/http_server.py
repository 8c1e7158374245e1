#!/usr/bin/env python3
"""Loopback HTTP server for tests and the demo.

Serves routes from a JSON file (re-read on every request, so a test can change them while
the server runs) and files from a folder, with byte ranges, per-connection throttling and
a switch that drops the connection after N body bytes, over HTTP or HTTPS (--tls-cert). Every raw request is appended to a
log file as one JSON line. Binds 127.0.0.1 on a free port and writes the port to a file.

routes.json: {"/path": {"status": 200, "headers": [["K", "V"]], "body_b64": "...",
                        "delay_ms": 0, "drop_after": -1, "no_length": false,
                        "reset_after": -1, "no_close_notify": false}}
drop_after ends the connection orderly; reset_after ends it with a TCP reset. Over HTTPS an
unframed (no_length) body ends with TLS's close notice unless no_close_notify is set.
"""
import argparse, base64, json, os, socket, socketserver, struct, sys, threading, time

def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--port-file", required=True)
    p.add_argument("--routes", help="JSON routes file")
    p.add_argument("--files", help="folder served for paths not in the routes")
    p.add_argument("--log", help="file receiving one JSON line per raw request")
    p.add_argument("--throttle", type=int, default=0, help="bytes per second per connection (0: none)")
    p.add_argument("--drop-after", type=int, default=-1, help="close after this many body bytes")
    p.add_argument("--no-ranges", action="store_true")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--parent-pid", type=int, default=0, help="exit when this process is gone")
    p.add_argument("--max-seconds", type=int, default=3600)
    p.add_argument("--tls-cert", help="PEM certificate: serve HTTPS instead of HTTP")
    p.add_argument("--tls-key", help="PEM private key of --tls-cert")
    return p.parse_args()

ARGS = None
LOG_LOCK = threading.Lock()

def load_routes():
    if not ARGS.routes or not os.path.exists(ARGS.routes):
        return {}
    try:
        with open(ARGS.routes, "rb") as f:
            return json.loads(f.read().decode("utf-8"))
    except Exception:
        return {}

class Handler(socketserver.StreamRequestHandler):
    def read_request(self):
        data = b""
        while b"\r\n\r\n" not in data:
            chunk = self.request.recv(65536)
            if not chunk:
                return None
            data += chunk
            if len(data) > 1 << 20:
                return None
        head, _, rest = data.partition(b"\r\n\r\n")
        length = 0
        for line in head.split(b"\r\n")[1:]:
            k, _, v = line.partition(b":")
            if k.strip().lower() == b"content-length":
                length = int(v.strip() or 0)
        while len(rest) < length:
            chunk = self.request.recv(65536)
            if not chunk:
                break
            rest += chunk
        body, extra = rest[:length], rest[length:]
        return head, body, extra

    def log_raw(self, raw):
        if not ARGS.log:
            return
        with LOG_LOCK, open(ARGS.log, "a") as f:
            f.write(json.dumps({"raw_b64": base64.b64encode(raw).decode()}) + "\n")

    def reset(self):
        # SO_LINGER with a zero time makes close() send a reset instead of an orderly end.
        raw = self.request
        raw.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
        raw.close()

    def close_notify(self):
        # Sends TLS's close notice; the peer's own notice is not waited for long.
        try:
            self.request.settimeout(0.3)
            self.request.unwrap()
        except (OSError, ValueError):
            pass

    def send_body(self, body, throttle, drop_after, reset_after=-1):
        if reset_after >= 0:
            self.request.sendall(body[:reset_after])
            time.sleep(0.05)
            self.reset()
            return False
        sent = 0
        step = 65536 if not throttle else max(1024, throttle // 20)
        start = time.monotonic()
        while sent < len(body):
            n = min(step, len(body) - sent)
            if drop_after >= 0 and sent + n > drop_after:
                n = drop_after - sent
                if n > 0:
                    self.request.sendall(body[sent:sent + n])
                self.request.shutdown(socket.SHUT_RDWR)
                return False
            self.request.sendall(body[sent:sent + n])
            sent += n
            if throttle:
                due = start + sent / throttle
                pause = due - time.monotonic()
                if pause > 0:
                    time.sleep(pause)
        return True

    def handle(self):
        try:
            while True:
                req = self.read_request()
                if req is None:
                    return
                head, body, _ = req
                self.log_raw(head + b"\r\n\r\n" + body)
                lines = head.split(b"\r\n")
                parts = lines[0].split(b" ")
                method, target = parts[0].decode(), parts[1].decode("latin-1")
                path = target.split("?", 1)[0] if not target.startswith("http") else target
                headers = {}
                for line in lines[1:]:
                    k, _, v = line.partition(b":")
                    headers[k.strip().lower().decode("latin-1")] = v.strip().decode("latin-1")
                if not self.respond(method, target, path, headers):
                    return
                if headers.get("connection", "").lower() == "close":
                    return
        except (ConnectionError, OSError):
            return

    def respond(self, method, target, path, headers):
        routes = load_routes()
        route = routes.get(target) or routes.get(path)
        if route is not None:
            if route.get("delay_ms"):
                time.sleep(route["delay_ms"] / 1000.0)
            if route.get("raw_b64") is not None:
                self.request.sendall(base64.b64decode(route["raw_b64"]))
                return False
            body = base64.b64decode(route.get("body_b64", ""))
            status = route.get("status", 200)
            out = ["HTTP/1.1 %d %s" % (status, "OK" if status < 400 else "Error")]
            for k, v in route.get("headers", []):
                out.append("%s: %s" % (k, v))
            if not route.get("no_length"):
                out.append("Content-Length: %d" % len(body))
            out.append("Connection: close" if route.get("no_length") else "Connection: keep-alive")
            self.request.sendall(("\r\n".join(out) + "\r\n\r\n").encode("latin-1"))
            if method == "HEAD":
                return True
            ok = self.send_body(body, ARGS.throttle, route.get("drop_after", -1), route.get("reset_after", -1))
            if ok and route.get("no_length") and ARGS.tls_cert and not route.get("no_close_notify"):
                self.close_notify()
            return ok and not route.get("no_length")
        return self.serve_file(method, path, headers)

    def serve_file(self, method, path, headers):
        if not ARGS.files:
            return self.plain(404, b"not found")
        rel = path.lstrip("/")
        full = os.path.realpath(os.path.join(ARGS.files, rel))
        if not full.startswith(os.path.realpath(ARGS.files)) or not os.path.isfile(full):
            return self.plain(404, b"not found")
        size = os.path.getsize(full)
        start, end, status = 0, size - 1, 200
        rng = headers.get("range")
        if rng and not ARGS.no_ranges and rng.startswith("bytes="):
            a, _, b = rng[6:].split(",")[0].partition("-")
            try:
                if a:
                    start = int(a)
                    end = int(b) if b else size - 1
                else:
                    start = max(0, size - int(b))
                end = min(end, size - 1)
                if start > end:
                    return self.plain(416, b"range not satisfiable", [("Content-Range", "bytes */%d" % size)])
                status = 206
            except ValueError:
                pass
        length = end - start + 1
        out = ["HTTP/1.1 %d %s" % (status, "Partial Content" if status == 206 else "OK"),
               "Content-Length: %d" % length, "Content-Type: application/octet-stream",
               "Connection: keep-alive"]
        if not ARGS.no_ranges:
            out.append("Accept-Ranges: bytes")
        if status == 206:
            out.append("Content-Range: bytes %d-%d/%d" % (start, end, size))
        self.request.sendall(("\r\n".join(out) + "\r\n\r\n").encode())
        if method == "HEAD":
            return True
        sent = 0
        throttle = ARGS.throttle
        t0 = time.monotonic()
        with open(full, "rb") as f:
            f.seek(start)
            while sent < length:
                n = min(65536 if not throttle else max(1024, throttle // 20), length - sent)
                if ARGS.drop_after >= 0 and sent + n > ARGS.drop_after:
                    n = ARGS.drop_after - sent
                    if n > 0:
                        self.request.sendall(f.read(n))
                    self.request.shutdown(socket.SHUT_RDWR)
                    return False
                chunk = f.read(n)
                if not chunk:
                    return False
                self.request.sendall(chunk)
                sent += len(chunk)
                if throttle:
                    pause = t0 + sent / throttle - time.monotonic()
                    if pause > 0:
                        time.sleep(pause)
        return True

    def plain(self, status, body, extra=()):
        out = ["HTTP/1.1 %d Error" % status, "Content-Length: %d" % len(body), "Content-Type: text/plain"]
        out += ["%s: %s" % kv for kv in extra]
        self.request.sendall(("\r\n".join(out) + "\r\n\r\n").encode() + body)
        return True

class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

def watchdog(parent_pid, max_seconds):
    t0 = time.monotonic()
    while time.monotonic() - t0 < max_seconds:
        time.sleep(0.5)
        if parent_pid and not os.path.exists("/proc/%d" % parent_pid):
            break
    os._exit(0)

def main():
    global ARGS
    ARGS = parse_args()
    srv = Server(("127.0.0.1", ARGS.port), Handler)
    if ARGS.tls_cert:
        import ssl
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(ARGS.tls_cert, ARGS.tls_key)
        # The handshake runs in the connection's own thread, on its first read.
        srv.socket = ctx.wrap_socket(srv.socket, server_side=True, do_handshake_on_connect=False)
    tmp = ARGS.port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(srv.server_address[1]))
    os.replace(tmp, ARGS.port_file)
    threading.Thread(target=watchdog, args=(ARGS.parent_pid, ARGS.max_seconds), daemon=True).start()
    srv.serve_forever()

if __name__ == "__main__":
    main()
