#!/usr/bin/env python3
"""A server on 127.0.0.1 for the tests, serving the folder HOME: "ftp" (one
account, no TLS), "ftps" (explicit TLS on offer, AUTH TLS) or "https" (GET,
no account). It makes its own certificate authority and a certificate for
127.0.0.1 (with --wrong-name, for another name), writes the authority's
certificate to CERTDIR/ca.pem, prints the port it listens on and serves until
it is killed. With --stall the HTTPS server sends its headers and then
nothing.

usage: net_server.py ftp|ftps|https HOME CERTDIR USER PASSWORD [--wrong-name] [--stall]
"""
import http.server
import os
import ssl
import sys
import time

from OpenSSL import SSL, crypto
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def make_certificates(folder, wrong_name):
    ca_key = crypto.PKey()
    ca_key.generate_key(crypto.TYPE_RSA, 2048)
    ca = crypto.X509()
    ca.set_version(2)
    ca.set_serial_number(1)
    ca.get_subject().CN = "Verdigo test CA"
    ca.gmtime_adj_notBefore(-3600)
    ca.gmtime_adj_notAfter(86400)
    ca.set_issuer(ca.get_subject())
    ca.set_pubkey(ca_key)
    ca.add_extensions([
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
        crypto.X509Extension(b"keyUsage", True, b"keyCertSign, cRLSign"),
    ])
    ca.sign(ca_key, "sha256")

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.set_serial_number(2)
    cert.get_subject().CN = "other.example" if wrong_name else "127.0.0.1"
    cert.gmtime_adj_notBefore(-3600)
    cert.gmtime_adj_notAfter(86400)
    cert.set_issuer(ca.get_subject())
    cert.set_pubkey(key)
    san = b"DNS:other.example" if wrong_name else b"IP:127.0.0.1"
    cert.add_extensions([crypto.X509Extension(b"subjectAltName", False, san)])
    cert.sign(ca_key, "sha256")

    with open(os.path.join(folder, "ca.pem"), "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, ca))
    server_pem = os.path.join(folder, "server.pem")
    with open(server_pem, "wb") as f:
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
    return server_pem


def serve_https(home, server_pem, stall):
    class Handler(http.server.SimpleHTTPRequestHandler):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=home, **kwargs)

        def do_GET(self):
            if stall:
                self.send_response(200)
                self.send_header("Content-Length", "1000000")
                self.end_headers()
                self.wfile.write(b"x" * 10)
                self.wfile.flush()
                time.sleep(3600)
                return
            super().do_GET()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(server_pem)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


def main():
    mode, home, certdir, user, password = sys.argv[1:6]
    wrong_name = "--wrong-name" in sys.argv[6:]
    server_pem = make_certificates(certdir, wrong_name)
    if mode == "https":
        serve_https(home, server_pem, "--stall" in sys.argv[6:])
        return
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmw")
    if mode == "ftps":
        handler = TLS_FTPHandler
        handler.certfile = server_pem
        handler.tls_control_required = False
        handler.tls_data_required = False
        # pyOpenSSL's TLS 1.3 session tickets break the control channel after
        # the login: the server speaks TLS 1.2.
        handler.ssl_options = (handler.ssl_options or 0) | SSL.OP_NO_TLSv1_3
    else:
        handler = FTPHandler
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
