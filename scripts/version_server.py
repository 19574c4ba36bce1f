#!/usr/bin/env python3
"""A stand-in for the maker's web server, for trying the configurator's update check.

Usage: version_server.py [--port PORT] [--version VERSION]

Listens on 127.0.0.1 only. GET /home/download/GetversionSW.asp?nomesw=CF40718 answers
"VER. VERSION" (default 2.004, newer than the configurator's 2.003; give 0.000 for "nothing
newer"); GET /Home/download/download.asp answers a small download page. Every request is
printed. Point the configurator at it by setting the host in Quillmarch.xml to
127.0.0.1:PORT (see the README).
"""
import argparse
import http.server
import urllib.parse


def make_handler(version):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            url = urllib.parse.urlsplit(self.path)
            query = urllib.parse.parse_qs(url.query)
            if url.path == "/home/download/GetversionSW.asp" and query.get("nomesw"):
                self.reply(200, "text/html", "VER. " + version)
            elif url.path == "/Home/download/download.asp":
                self.reply(200, "text/html; charset=utf-8",
                           "<html><body><h1>GW40718 downloads</h1>"
                           "<p>Configurator CF40718 version " + version + "</p></body></html>")
            else:
                self.reply(404, "text/plain", "not found")

        def reply(self, status, ctype, body):
            data = body.encode("utf-8")
            self.send_response(status)
            self.send_header("Content-Type", ctype)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8040)
    parser.add_argument("--version", default="2.004")
    args = parser.parse_args()
    server = http.server.HTTPServer(("127.0.0.1", args.port), make_handler(args.version))
    print("answering VER. %s on http://127.0.0.1:%d/ (Ctrl-C ends)" % (args.version, args.port))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
