#!/usr/bin/python3
# A sharing server for the tests: one FTP account on 127.0.0.1 on a free port, which it
# prints on its first line of output. Arguments: home folder, user name, password, and a file
# that gets one line per event: "connect" for each connection, then "login" or "refused" for
# each password sent, written before the server answers (the password itself is never written).
import logging
import sys

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    home, user, password, events = sys.argv[1:5]
    logging.basicConfig(level=logging.ERROR)
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmw")

    def record(event):
        with open(events, "a") as f:
            f.write(event + "\n")

    class Handler(FTPHandler):
        # A refused password is answered at once, not after the usual pause.
        auth_failed_timeout = 0

        def on_connect(self):
            record("connect")

        def ftp_PASS(self, line):
            if not self.authenticated and self.username:
                try:
                    self.authorizer.validate_authentication(self.username, line, self)
                    record("login")
                except AuthenticationFailed:
                    record("refused")
            return super().ftp_PASS(line)

    Handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
