#!/usr/bin/env python3
"""Serves the built page with the headers it needs: cross-origin isolation for its threads (which
python3 -m http.server cannot add), the WebAssembly type, and no stale copies while developing.
    serve.py FOLDER PORT [ADDRESS]     plain HTTP on ADDRESS (127.0.0.1 unless given)
    serve.py FOLDER PORT --lan CERTS   HTTPS on every address of the machine, for the phones on
                                       its network, with a certificate of its own kept in the
                                       folder CERTS (made by openssl when missing, and again when
                                       the machine's addresses change)"""
import errno
import functools
import http.server
import os
import socket
import ssl
import subprocess
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cross-Origin-Resource-Policy", "same-origin")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass  # one line per file would drown the game's own lines


class TlsServer(http.server.ThreadingHTTPServer):
    """HTTPS on every IPv6 and IPv4 address of the machine on one socket."""
    address_family = socket.AF_INET6
    context = None

    def server_bind(self):
        if self.address_family == socket.AF_INET6:
            self.socket.setsockopt(socket.IPPROTO_IPV6, socket.IPV6_V6ONLY, 0)
        super().server_bind()

    # The handshake runs in the request's own thread: a phone that stalls in it, or a browser
    # that hangs up on the certificate, holds up nobody else.
    def finish_request(self, request, client_address):
        request.settimeout(30)
        try:
            request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            return
        super().finish_request(request, client_address)


def addresses():
    """The machine's addresses that other machines can reach (no loopback, no link-local)."""
    try:
        out = subprocess.run(["hostname", "-I"], capture_output=True, text=True).stdout.split()
    except OSError:
        out = []
    return sorted(a for a in out if not a.lower().startswith("fe80:"))


def certificate(folder, names):
    """The certificate and key in `folder` for these addresses, made by openssl when missing or
    made for other addresses; None (the reason printed) when openssl fails."""
    cert, key, made_for = (os.path.join(folder, n) for n in ("cert.pem", "key.pem", "addresses"))
    try:
        with open(made_for) as f:
            if f.read().split() == names and os.path.getsize(cert) and os.path.getsize(key):
                return cert, key
    except OSError:
        pass
    os.makedirs(folder, mode=0o700, exist_ok=True)
    alt = ",".join(["DNS:localhost", "IP:127.0.0.1"] + [f"IP:{n}" for n in names])
    old = os.umask(0o077)  # the key is for this machine's eyes only
    try:
        run = subprocess.run(
            ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-sha256", "-days", "825",
             "-subj", f"/CN=Orbelia on {socket.gethostname()}", "-addext", f"subjectAltName={alt}",
             "-keyout", key, "-out", cert], capture_output=True, text=True)
    except OSError as e:
        print(f"serve: cannot run openssl to make the certificate: {e.strerror}", file=sys.stderr)
        return None
    finally:
        os.umask(old)
    if run.returncode != 0:
        print("serve: openssl could not make the certificate: "
              + (run.stderr.strip().splitlines() or ["no reason given"])[-1], file=sys.stderr)
        return None
    with open(made_for, "w") as f:
        f.write(" ".join(names) + "\n")
    return cert, key


def usage():
    print("usage: serve.py FOLDER PORT [ADDRESS | --lan CERTS]", file=sys.stderr)
    return 2


def main():
    args = sys.argv[1:]
    if len(args) not in (2, 3, 4) or not args[1].isdigit():
        return usage()
    folder, port = args[0], int(args[1])
    lan = len(args) == 4 and args[2] == "--lan"
    if len(args) == 4 and not lan or len(args) == 3 and args[2].startswith("-"):
        return usage()
    handler = functools.partial(Handler, directory=folder)
    if lan:
        names = addresses()
        made = certificate(args[3], names)
        if not made:
            return 1
        address = "::"
    else:
        address = args[2] if len(args) == 3 else "127.0.0.1"
    try:
        if lan:
            TlsServer.context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
            TlsServer.context.load_cert_chain(*made)
            try:
                server = TlsServer((address, port), handler)
            except OSError as e:
                if e.errno not in (errno.EAFNOSUPPORT, errno.EADDRNOTAVAIL):
                    raise
                # A machine without IPv6: its IPv4 addresses alone.
                TlsServer.address_family, address = socket.AF_INET, "0.0.0.0"
                server = TlsServer((address, port), handler)
        else:
            server = http.server.ThreadingHTTPServer((address, port), handler)
    except (OSError, ssl.SSLError) as e:
        print(f"serve: cannot listen on {address} port {port}: {e.strerror or e}", file=sys.stderr)
        return 1
    if lan:
        urls = [f"https://[{n}]:{port}/" if ":" in n else f"https://{n}:{port}/" for n in names]
        print(f"serve: {' or '.join(urls or [f'https://localhost:{port}/'])} (Ctrl+C stops)",
              flush=True)
        if not names:
            print("serve: this machine has no address on a network; only its own browser reaches "
                  "the page", flush=True)
        print("serve: on the phone, accept the browser's warning about this computer's own "
              "certificate once; the page then plays", flush=True)
    else:
        print(f"serve: http://{address}:{port}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
