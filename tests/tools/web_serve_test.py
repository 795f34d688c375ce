#!/usr/bin/env python3
"""The local web server (tools/web/serve.py) on a tiny site made for the test:
what it refuses, that HEAD and GET agree, and that idle connections neither
pile up threads nor lock out the next request. Needs no browser build.

    web_serve_test.py [--server PATH]   (run by CTest as web_serve)"""
import gzip
import os
import re
import select
import socket
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "..", "tools", "web", "serve.py")
ANSWER_SECONDS = 3.0
PAGE_JS = b"function tick(frame) { return frame + 1; }\n" * 200


def make_site(top):
    """top/site is served; top/outside is what links in it must not reach."""
    site, outside = os.path.join(top, "site"), os.path.join(top, "outside")
    os.makedirs(os.path.join(site, "sub"))
    os.makedirs(outside)
    files = {
        "outside/secret.txt": b"not for the web\n",
        "site/index.html": b"<!doctype html><title>t</title>" + b"<p>page</p>" * 100,
        "site/page.js": PAGE_JS,
        "site/game.wasm": b"\0asm\1\0\0\0" + bytes(2000),
        "site/data.bin": gzip.compress(b"tar" * 1000),
        "site/sub/notes.txt": b"a folder without a page\n",
    }
    for name, data in files.items():
        with open(os.path.join(top, name), "wb") as f:
            f.write(data)
    os.symlink("../outside/secret.txt", os.path.join(site, "out.txt"))
    os.symlink("../outside", os.path.join(site, "outdir"))
    os.symlink("page.js", os.path.join(site, "same.js"))
    os.mkfifo(os.path.join(site, "pipe.txt"))
    return site


def start_server(site):
    env = dict(os.environ, MIREWADE_SERVE_QUIET="1")
    command = [sys.executable, SERVER, site, "--port", "0"]
    proc = subprocess.Popen(command, stdout=subprocess.PIPE, env=env)
    ready, _, _ = select.select([proc.stdout], [], [], 10)
    line = proc.stdout.readline().decode() if ready else ""
    port = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if not port:
        proc.kill()
        raise RuntimeError("the server did not start: " + line)
    return proc, int(port.group(1))


def stop_server(proc):
    proc.kill()
    proc.wait()


def ask(port, method, target, headers=()):
    """(status, headers, body) of one request; status None when no whole
    answer came within ANSWER_SECONDS."""
    lines = [f"{method} {target} HTTP/1.1", "Host: 127.0.0.1", "Connection: close"]
    lines += [*headers, "", ""]
    data = b""
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=ANSWER_SECONDS) as s:
            s.sendall("\r\n".join(lines).encode("latin-1"))
            end = time.monotonic() + ANSWER_SECONDS
            while time.monotonic() < end:
                chunk = s.recv(65536)
                if not chunk:
                    break
                data += chunk
            else:
                return None, {}, b""
    except OSError:
        return None, {}, b""
    head, _, body = data.partition(b"\r\n\r\n")
    status_line, *fields = head.decode("latin-1").split("\r\n")
    parts = status_line.split(" ")
    if len(parts) < 2 or not parts[1].isdigit():
        return None, {}, b""
    found = {}
    for field in fields:
        name, _, value = field.partition(":")
        found[name.strip().lower()] = value.strip()
    return int(parts[1]), found, body


def thread_count(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


class ServerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.TemporaryDirectory()
        cls.site = make_site(cls.top.name)
        cls.proc, cls.port = start_server(cls.site)

    @classmethod
    def tearDownClass(cls):
        stop_server(cls.proc)
        cls.top.cleanup()


class Refusals(ServerTest):
    # (what is asked, request target, status)
    CASES = [
        ("a NUL byte", "/index.html%00.js", 400),
        ("bytes that are not UTF-8", "/%ff%fe.js", 400),
        ("a line break", "/page%0a.js", 400),
        ("the parent folder", "/../outside/secret.txt", 400),
        ("the parent folder, encoded", "/%2e%2e/outside/secret.txt", 400),
        ("the parent behind encoded slashes", "/sub/..%2f..%2foutside%2fsecret.txt", 400),
        ("a folder without a page", "/sub/", 404),
        ("a folder without a page, no slash", "/sub", 404),
        ("a link to a file outside the site", "/out.txt", 404),
        ("a link to a folder outside the site", "/outdir/secret.txt", 404),
        ("a FIFO (must not block)", "/pipe.txt", 404),
    ]

    def test_refusals(self):
        for name, target, expected in self.CASES:
            with self.subTest(name, target=target):
                status, _, body = ask(self.port, "GET", target, ["Accept-Encoding: gzip"])
                self.assertEqual(status, expected)
                self.assertNotIn(b"notes.txt", body)
                self.assertNotIn(b"not for the web", body)


class HeadAndGet(ServerTest):
    # (request target, Accept-Encoding, Content-Type, Content-Encoding, file)
    CASES = [
        ("/page.js", "gzip, deflate", "text/javascript", "gzip", "page.js"),
        ("/", "gzip", "text/html", "gzip", "index.html"),
        ("/game.wasm", "br;q=1.0, gzip;q=0.8", "application/wasm", "gzip", "game.wasm"),
        ("/same.js", "gzip", "text/javascript", "gzip", "page.js"),
        # Kept as they were: no gzip when not asked, the data archive as it is.
        ("/page.js", "gzip;q=0", "text/javascript", None, "page.js"),
        ("/data.bin", "gzip", "application/octet-stream", None, "data.bin"),
    ]

    def test_head_and_get_agree(self):
        for target, accepts, ctype, encoding, name in self.CASES:
            with self.subTest(target, accepts=accepts):
                asked = ["Accept-Encoding: " + accepts]
                head_status, head, head_body = ask(self.port, "HEAD", target, asked)
                status, got, body = ask(self.port, "GET", target, asked)
                self.assertEqual((head_status, status), (200, 200))
                self.assertEqual(head_body, b"")
                fields = ("content-length", "content-encoding", "content-type", "cache-control")
                for field in fields:
                    self.assertEqual(head.get(field), got.get(field), field)
                self.assertEqual(got.get("content-type"), ctype)
                self.assertEqual(got.get("content-encoding"), encoding)
                self.assertEqual(got.get("cache-control"), "no-cache")
                self.assertEqual(int(got["content-length"]), len(body))
                with open(os.path.join(self.site, name), "rb") as f:
                    expected = f.read()
                self.assertEqual(gzip.decompress(body) if encoding else body, expected)


class IdleConnections(ServerTest):
    IDLE = 50
    # The server's own wait for a request plus slack; "a few seconds".
    CLOSED_WITHIN = 10.0

    def test_idle_connections_are_closed(self):
        pid = self.proc.pid
        self.assertEqual(ask(self.port, "GET", "/")[0], 200)
        time.sleep(0.3)
        baseline = thread_count(pid)
        socks = [socket.create_connection(("127.0.0.1", self.port)) for _ in range(self.IDLE)]
        try:
            # Half say nothing, half start a request and stall; the last one
            # keeps dribbling a header a byte at a time.
            for s in socks[self.IDLE // 2 :]:
                s.sendall(b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n")
            time.sleep(1.0)
            self.assertLess(thread_count(pid), baseline + 40, "a thread held per idle connection")
            self.assertEqual(self.wait_all_closed(socks), [], "idle connections left open")
        finally:
            for s in socks:
                s.close()
        time.sleep(0.5)
        self.assertLessEqual(thread_count(pid), baseline + 1)
        started = time.monotonic()
        self.assertEqual(ask(self.port, "GET", "/page.js")[0], 200)
        self.assertLess(time.monotonic() - started, 2.0)

    def wait_all_closed(self, socks):
        """The sockets still open after CLOSED_WITHIN seconds."""
        open_ = list(socks)
        end = time.monotonic() + self.CLOSED_WITHIN
        while open_ and time.monotonic() < end:
            try:
                socks[-1].send(b"X")
            except OSError:
                pass
            readable, _, _ = select.select(open_, [], [], 0.3)
            for s in readable:
                try:
                    closed = not s.recv(4096)
                except OSError:
                    closed = True
                if closed:
                    open_.remove(s)
        return open_


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--server":
        SERVER = sys.argv[2]
        del sys.argv[1:3]
    unittest.main()
