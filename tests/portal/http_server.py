#!/usr/bin/env python3
"""A small HTTP server for the download and report tests, on 127.0.0.1 only.

With "--tls CERT KEY" after the log file it talks https with that certificate. Prints
its port on the first line of its output, appends every request it receives to
the log file named on the command line (before answering it), and stops by itself when
its standard input closes or after a minute at most. What it answers is chosen by the
query of each request:

  status=N    reply N with a short body
  size=N      a body of N bytes, byte i being (i * 31 + 7) & 255
  send=M      with size: send only M bytes of the body, then close the connection
  chunked=1   with size: chunked transfer encoding, no Content-Length
  close=1     with size: no Content-Length, the end of the body is the connection's close
  silent=1    accept the request and never answer
  trickle=1   headers, then one body byte every 200 ms
  pres=X      with size and an "offset" in the query: "PRES", X as 4 bytes little-endian,
              then the body from X on; without "offset", the whole body
  presshort=1 with an "offset" in the query: a body of only 4 bytes
  redirect=U  reply 302 with Location U
"""
import http.server
import os
import socketserver
import ssl
import struct
import sys
import threading
import time
import urllib.parse

LIFETIME_SECONDS = 60
stop = threading.Event()


def body(size):
    return bytes((i * 31 + 7) & 255 for i in range(size))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def record(self):
        lines = ["REQUEST " + self.path]
        lines += ["HEADER %s: %s" % (k, v) for k, v in self.headers.items()]
        lines.append("END")
        with open(self.server.log_path, "a") as log:
            log.write("\n".join(lines) + "\n")

    def reply(self, status, data, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(data)))
        self.end_headers()
        self.wfile.write(data)

    def wait(self, seconds):
        stop.wait(seconds)

    def do_GET(self):
        self.record()
        query = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query)
        get = lambda key, default=None: query.get(key, [default])[-1]
        size = int(get("size", "0"))
        data = body(size)
        if get("silent"):
            self.wait(LIFETIME_SECONDS)
            self.close_connection = True
        elif get("status"):
            self.reply(int(get("status")), b"status page")
        elif get("redirect"):
            self.reply(302, b"", [("Location", get("redirect"))])
        elif get("trickle"):
            self.send_response(200)
            self.send_header("Content-Length", "1000000")
            self.end_headers()
            for _ in range(LIFETIME_SECONDS * 5):
                if stop.is_set():
                    break
                self.wfile.write(b"x")
                self.wfile.flush()
                self.wait(0.2)
            self.close_connection = True
        elif get("presshort") and get("offset") is not None:
            self.reply(200, b"PRE")
        elif get("pres") and get("offset") is not None:
            at = int(get("pres"))
            self.reply(200, b"PRES" + struct.pack("<I", at) + data[at:])
        elif get("send"):
            self.send_response(200)
            self.send_header("Content-Length", str(size))
            self.end_headers()
            self.wfile.write(data[: int(get("send"))])
            self.wfile.flush()
            self.close_connection = True
        elif get("chunked"):
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for start in range(0, size, 700):
                piece = data[start : start + 700]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
        elif get("close"):
            self.send_response(200)
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(data)
            self.close_connection = True
        else:
            self.reply(200, data if size else b"ok")


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True


def main():
    server = Server(("127.0.0.1", 0), Handler)
    server.log_path = sys.argv[1]
    if len(sys.argv) == 5 and sys.argv[2] == "--tls":
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends with the test: its end closes our input; a minute is the most it may last.
    watcher = threading.Thread(target=sys.stdin.read, daemon=True)
    watcher.start()
    watcher.join(LIFETIME_SECONDS)
    stop.set()
    os._exit(0)


if __name__ == "__main__":
    main()
