#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 only, for a local look and the
browser test. Code and page go out gzip-compressed as a web host would send
them; the data packages are compressed already.

Only regular files that really lie inside the site folder are served (links
are resolved first); folders are never listed. A client gets a few seconds
to send its whole request, and only so many connections are served at once."""
import argparse
import email.utils
import gzip
import http.server
import mimetypes
import os
import socket
import stat
import sys
import threading
import time
import urllib.parse
from http import HTTPStatus

COMPRESS = {".js", ".wasm", ".html", ".css", ".json", ".webmanifest"}
TYPES = {
    ".html": "text/html",
    ".js": "text/javascript",
    ".css": "text/css",
    ".wasm": "application/wasm",
    ".bin": "application/octet-stream",
    ".png": "image/png",
    ".gz": "application/octet-stream",  # unpacked by the page, not by the browser
    ".ogg": "audio/ogg",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
}
# Time from connecting (or from the end of the last request) to a complete
# request line and headers; a client dribbling bytes gets no more.
REQUEST_SECONDS = 5.0
# A browser opens about six connections to one host; more than this at once
# is not a page loading.
MAX_CONNECTIONS = 32
# Longest wait for one chunk of a response to leave, for a client that stops reading.
SEND_SECONDS = 30.0
CHUNK = 64 * 1024
BUSY = b"HTTP/1.0 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"
OPEN_FLAGS = os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW | os.O_CLOEXEC


class Refused(Exception):
    """A request answered with an error status instead of a file."""

    def __init__(self, status):
        super().__init__(status)
        self.status = status


def url_segments(target):
    """The decoded path segments of a request target; 400 for anything that
    is not a plain path inside the site."""
    path = target.split("?", 1)[0].split("#", 1)[0]
    if not path.startswith("/"):
        raise Refused(HTTPStatus.BAD_REQUEST)
    try:
        text = urllib.parse.unquote_to_bytes(path).decode("utf-8")
    except UnicodeDecodeError:
        raise Refused(HTTPStatus.BAD_REQUEST) from None
    if any(ord(c) < 0x20 or ord(c) == 0x7F for c in text):
        raise Refused(HTTPStatus.BAD_REQUEST)
    segments = [s for s in text.split("/") if s]
    if any(s in (".", "..") for s in segments):
        raise Refused(HTTPStatus.BAD_REQUEST)
    return segments


def inside(root, path):
    return path == root or path.startswith(root + os.sep)


def regular_file(root, path):
    """An open binary file and its stat, only for a regular file inside the
    site; never opens a FIFO or a device (opening one could block)."""
    real = os.path.realpath(path)
    if not inside(root, real):
        raise Refused(HTTPStatus.NOT_FOUND)
    try:
        if not stat.S_ISREG(os.stat(real).st_mode):
            raise Refused(HTTPStatus.NOT_FOUND)
        fd = os.open(real, OPEN_FLAGS)
    except OSError:
        raise Refused(HTTPStatus.NOT_FOUND) from None
    info = os.fstat(fd)
    if not stat.S_ISREG(info.st_mode):  # swapped between the checks
        os.close(fd)
        raise Refused(HTTPStatus.NOT_FOUND)
    return os.fdopen(fd, "rb"), info, real


def accepts_gzip(header):
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        if name.strip().lower() not in ("gzip", "*"):
            continue
        q = params.strip().lower()
        try:
            weight = float(q[2:]) if q.startswith("q=") else 1.0
        except ValueError:
            weight = 0.0
        if weight > 0:
            return True
    return False


def content_type(path):
    ext = os.path.splitext(path)[1].lower()
    return TYPES.get(ext) or mimetypes.guess_type(path)[0] or "application/octet-stream"


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "MirewadeServe"
    timeout = SEND_SECONDS
    _gzipped = {}  # real path -> (mtime_ns, size, inode, bytes)

    def handle_one_request(self):
        self.server.watch(self.connection)
        super().handle_one_request()

    def parse_request(self):
        parsed = super().parse_request()
        if self.server.unwatch(self.connection):
            self.close_connection = True  # cut off for being too slow
            return False
        return parsed

    def finish(self):
        self.server.unwatch(self.connection)
        super().finish()

    def end_headers(self):
        # A reload always takes the newest build.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        self.respond(send_body=True)

    def do_HEAD(self):
        self.respond(send_body=False)

    def respond(self, send_body):
        try:
            head, body = self.prepare()
        except Refused as refused:
            self.send_error(refused.status)
            return
        except (OSError, ValueError):
            self.send_error(HTTPStatus.NOT_FOUND)
            return
        status, headers = head
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.end_headers()
        if body is None:
            return
        try:
            if send_body:
                self.send_body(body)
        finally:
            if hasattr(body, "close"):
                body.close()

    def send_body(self, body):
        if isinstance(body, bytes):
            for at in range(0, len(body), CHUNK):
                self.wfile.write(body[at : at + CHUNK])
            return
        while chunk := body.read(CHUNK):
            self.wfile.write(chunk)

    def prepare(self):
        """((status, headers), body) for this request; GET and HEAD share it
        so their headers always agree. body is bytes, an open file or None."""
        root = self.server.root
        segments = url_segments(self.path)
        path = os.path.join(root, *segments)
        if os.path.isdir(os.path.realpath(path)):
            # Only a folder with its own page is served, as that page.
            path = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/"):
                regular_file(root, path)[0].close()
                there = "".join("/" + urllib.parse.quote(s) for s in segments) + "/"
                moved = [("Location", there), ("Content-Length", "0")]
                return (HTTPStatus.MOVED_PERMANENTLY, moved), None
        f, info, real = regular_file(root, path)
        headers = [("Content-Type", content_type(real))]
        headers.append(("Last-Modified", email.utils.formatdate(info.st_mtime, usegmt=True)))
        if self.not_modified(info):
            f.close()
            return (HTTPStatus.NOT_MODIFIED, headers), None
        ext = os.path.splitext(real)[1].lower()
        if ext in COMPRESS:
            headers.append(("Vary", "Accept-Encoding"))
            if accepts_gzip(self.headers.get("Accept-Encoding")):
                body = self.gzipped(f, info, real)
                headers.append(("Content-Encoding", "gzip"))
                headers.append(("Content-Length", str(len(body))))
                return (HTTPStatus.OK, headers), body
        headers.append(("Content-Length", str(info.st_size)))
        return (HTTPStatus.OK, headers), f

    def gzipped(self, f, info, real):
        with f:
            return Handler.compress(f, info, real)

    @classmethod
    def compress(cls, f, info, real):
        key = (info.st_mtime_ns, info.st_size, info.st_ino)
        cached = cls._gzipped.get(real)
        if cached is None or cached[0] != key:
            cached = (key, gzip.compress(f.read(), 9))
            cls._gzipped[real] = cached
        return cached[1]

    @classmethod
    def warm(cls, root):
        """Compresses the site's code before the first visit, as a host
        keeps it compressed: the first page load does not wait for it."""
        for folder, _, names in os.walk(root):
            for name in names:
                path = os.path.join(folder, name)
                if os.path.splitext(name)[1].lower() in COMPRESS:
                    with open(path, "rb") as f:
                        cls.compress(f, os.fstat(f.fileno()), os.path.realpath(path))

    def not_modified(self, info):
        since = self.headers.get("If-Modified-Since")
        if not since or self.headers.get("If-None-Match"):
            return False
        try:
            stamp = email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return int(info.st_mtime) <= stamp

    def log_message(self, fmt, *args):
        if os.environ.get("MIREWADE_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


class Server(http.server.ThreadingHTTPServer):
    """One thread per connection, at most MAX_CONNECTIONS of them; a reaper
    closes connections whose request has not arrived in time."""

    daemon_threads = True
    # Connections a moment's burst may queue before they are accepted (or refused).
    request_queue_size = 128

    def __init__(self, address, root):
        super().__init__(address, Handler)
        self.root = root
        self._slots = threading.BoundedSemaphore(MAX_CONNECTIONS)
        self._waiting = {}  # socket -> deadline, or None once cut off
        self._lock = threading.Lock()
        self._stop = threading.Event()
        threading.Thread(target=self._reap, daemon=True).start()

    def watch(self, sock):
        with self._lock:
            self._waiting[sock] = time.monotonic() + REQUEST_SECONDS

    def unwatch(self, sock):
        """Stops the clock; True when the reaper had already cut it off."""
        with self._lock:
            return sock in self._waiting and self._waiting.pop(sock) is None

    def _reap(self):
        while not self._stop.wait(0.25):
            now = time.monotonic()
            with self._lock:
                for sock, deadline in list(self._waiting.items()):
                    if deadline is not None and deadline <= now:
                        self._waiting[sock] = None
                        try:
                            sock.shutdown(socket.SHUT_RDWR)
                        except OSError:
                            pass

    def process_request(self, request, client_address):
        if not self._slots.acquire(blocking=False):
            self._refuse(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            self._slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self._slots.release()

    def _refuse(self, request):
        try:
            request.setblocking(False)
            request.send(BUSY)
        except OSError:
            pass
        self.shutdown_request(request)

    def handle_error(self, request, client_address):
        error = sys.exc_info()[1]
        if not isinstance(error, (ConnectionError, TimeoutError)):
            print(f"serve: {client_address[0]}: {error!r}", file=sys.stderr, flush=True)

    def server_close(self):
        self._stop.set()
        super().server_close()


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        sys.exit(f"serve: no browser build in {args.site} (make web)")
    server = Server(("127.0.0.1", args.port), os.path.realpath(args.site))
    Handler.warm(server.root)
    print(f"serving {args.site} on http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
