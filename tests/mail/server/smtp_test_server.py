#!/usr/bin/python3
"""A real SMTP server on 127.0.0.1 for the mail tests.

Makes a throwaway certificate authority and two server certificates with the
openssl command, then listens on one ephemeral port per kind of server that
the tests need (plain, STARTTLS, implicit TLS; AUTH accepted, refused or not
offered; a certificate for another host; servers that follow a script: one
that never greets, greetings of one line or several, refusing or not; servers
that greet late, stop answering part of the way or do not implement NOOP). Once
every port is bound it prints one JSON line, {"ca": CA_FILE, "ports": {NAME:
PORT, ...}}, and serves until it is killed.

It also ends when its standard input does, so that a test that dies leaves
no server behind.

Every connection, command and message is appended to the events file as one
JSON line, written and flushed before the server answers, so a client that
has its reply finds the event in the file.

Run it with Debian's /usr/bin/python3, which has python3-aiosmtpd.
"""

import argparse
import asyncio
import collections
import email
import email.header
import email.policy
import email.utils
import itertools
import json
import logging
import os
import ssl
import subprocess
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult, MISSING

SERVER_NAME = "smtp.test"
OTHER_HOST = "other.example"
# A name that the client takes for one of its large mail providers; it
# resolves nowhere, so the tests reach it only through a port route.
PROVIDER_HOST = "smtp.gmail.com.test"

# name: Listener(security, auth, certificate, greeting_delay, stall, unimplemented)
# security: "plain", "starttls" (offered, not required) or "tls" (implicit)
# auth: "accept" (the given login), "refuse" (every login) or "none" (not offered)
# certificate: "local" (localhost, 127.0.0.1, PROVIDER_HOST) or "other" (OTHER_HOST only)
# greeting_delay: seconds between the connection and the greeting
# stall: the command ("MAIL", "RCPT", "DATA", "QUIT"), or "message" for the end of the
#   message, that is recorded and then never answered
# unimplemented: the commands that are recorded and answered 502
Listener = collections.namedtuple("Listener",
                                  "security auth certificate greeting_delay stall unimplemented",
                                  defaults=(0, None, ()))

SMTP_LISTENERS = {
    "plain": Listener("plain", "none", "local"),
    "plain-auth": Listener("plain", "accept", "local"),
    "plain-refuse": Listener("plain", "refuse", "local"),
    "plain-auth-no-noop": Listener("plain", "accept", "local", unimplemented=("NOOP",)),
    "starttls": Listener("starttls", "accept", "local"),
    "starttls-noauth": Listener("starttls", "none", "local"),
    "starttls-other": Listener("starttls", "accept", "other"),
    "tls": Listener("tls", "accept", "local"),
    "tls-noauth": Listener("tls", "none", "local"),
    "tls-refuse": Listener("tls", "refuse", "local"),
    "tls-other": Listener("tls", "accept", "other"),
    "plain-late-greeting": Listener("plain", "accept", "local", greeting_delay=2),
    "tls-late-greeting": Listener("tls", "accept", "local", greeting_delay=2),
    "stalls-at-mail": Listener("plain", "none", "local", stall="MAIL"),
    "stalls-at-rcpt": Listener("plain", "none", "local", stall="RCPT"),
    "stalls-at-data": Listener("plain", "none", "local", stall="DATA"),
    "stalls-after-message": Listener("plain", "none", "local", stall="message"),
    "stalls-at-quit": Listener("plain", "accept", "local", stall="QUIT"),
}

# Recipients whose local part starts with this are refused at RCPT.
REFUSED_PREFIX = "refused"


def run_openssl(*args):
    subprocess.run(("openssl",) + args, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def make_certificates(directory):
    """A CA and two server certificates it signed; returns their paths."""
    ec = ("-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes")
    ca_key = os.path.join(directory, "ca.key")
    ca_pem = os.path.abspath(os.path.join(directory, "ca.pem"))
    run_openssl("req", "-x509", *ec, "-keyout", ca_key, "-out", ca_pem, "-days", "2",
                "-subj", "/CN=NativeWrapper throwaway test CA",
                "-addext", "basicConstraints=critical,CA:TRUE",
                "-addext", "keyUsage=critical,keyCertSign,cRLSign")
    certificates = {}
    for name, names in (("local", "DNS:localhost,IP:127.0.0.1,DNS:" + PROVIDER_HOST),
                        ("other", "DNS:" + OTHER_HOST)):
        key = os.path.join(directory, name + ".key")
        pem = os.path.join(directory, name + ".pem")
        run_openssl("req", "-x509", *ec, "-CA", ca_pem, "-CAkey", ca_key,
                    "-keyout", key, "-out", pem, "-days", "2",
                    "-subj", "/CN=" + names.split(",")[0].split(":")[1],
                    "-addext", "subjectAltName=" + names,
                    "-addext", "basicConstraints=critical,CA:FALSE",
                    "-addext", "extendedKeyUsage=serverAuth")
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(pem, key)
        certificates[name] = context
    return ca_pem, certificates


class EventLog:
    def __init__(self, path):
        self._file = open(path, "a", encoding="utf-8")
        self._sessions = itertools.count(1)

    def new_session(self):
        return next(self._sessions)

    def write(self, listener, session, event, **fields):
        record = {"listener": listener, "session": session, "event": event}
        record.update(fields)
        self._file.write(json.dumps(record) + "\n")
        self._file.flush()


def decode_words(text):
    return str(email.header.make_header(email.header.decode_header(text)))


def describe_message(content):
    """What independent MIME parsers read in the message: Python's modern one,
    and for the address fields the older one, which also takes a display name
    that decodes to a line break."""
    try:
        message = email.message_from_bytes(content, policy=email.policy.default)
        legacy = email.message_from_bytes(content)
        senders = email.utils.getaddresses(legacy.get_all("From", []))
        return {
            "header_names": list(message.keys()),
            "subject": message["Subject"],
            "from_display": decode_words(senders[0][0]) if senders else None,
            "from_address": senders[0][1] if senders else None,
            "to": [address for _, address in email.utils.getaddresses(legacy.get_all("To", []))],
            "date": message["Date"],
            "message_id": message["Message-ID"],
            "mime_version": message["MIME-Version"],
            "content_type": message.get_content_type(),
            "charset": message.get_content_charset(),
            "transfer_encoding": message["Content-Transfer-Encoding"],
            "body": message.get_content(),
            "defects": [type(d).__name__ for d in message.defects],
        }
    except Exception as error:  # the test shows what the parser said
        return {"parse_error": repr(error)}


async def never():
    await asyncio.Event().wait()


class Handler:
    def __init__(self, log, listener, stall):
        self._log = log
        self._listener = listener
        self._stall = stall

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        # With this hook in place the server leaves recording the name to it.
        session.host_name = hostname
        if server.auth_offered:
            return responses
        return [r for r in responses if not r[4:].upper().startswith("AUTH")]

    async def handle_RCPT(self, server, session, envelope, address, options):
        if address.lower().startswith(REFUSED_PREFIX):
            return "550 5.1.1 Mailbox unavailable"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        content = envelope.original_content
        self._log.write(self._listener, server.session_id, "message",
                        mail_from=envelope.mail_from, rcpt_tos=envelope.rcpt_tos,
                        authenticated=bool(session.authenticated), tls=server.encrypted,
                        seven_bit=all(byte < 128 for byte in content),
                        raw=content.decode("latin-1"), **describe_message(content))
        if self._stall == "message":
            await never()
        return "250 2.0.0 Accepted"


def recording_smtp_class(log, listener, settings, login):
    security, auth = settings.security, settings.auth

    class RecordingSMTP(SMTP):
        auth_offered = auth != "none"
        greeted = False

        async def push(self, status):
            if not self.greeted:
                self.greeted = True
                await asyncio.sleep(settings.greeting_delay)
            await super().push(status)

        def connection_made(self, transport):
            starting_tls = self.transport is not None
            super().connection_made(transport)
            if starting_tls:
                self.encrypted = True
                log.write(listener, self.session_id, "tls")
            else:
                self.session_id = log.new_session()
                self.encrypted = security == "tls"
                log.write(listener, self.session_id, "connect")

    def recorder(verb):
        async def command(self, arg):
            log.write(listener, self.session_id, "command", verb=verb)
            if verb == settings.stall:
                await never()
            if verb in settings.unimplemented:
                return await self.push("502 5.5.1 Command not implemented")
            return await getattr(SMTP, "smtp_" + verb)(self, arg)
        return command

    for verb in ("HELO", "EHLO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET",
                 "NOOP", "QUIT", "VRFY", "EXPN", "HELP"):
        setattr(RecordingSMTP, "smtp_" + verb, recorder(verb))

    def authenticator(server, session, envelope, mechanism, data):
        accepted = auth == "accept" and (data.login, data.password) == login
        log.write(listener, server.session_id, "auth", mechanism=mechanism,
                  login=data.login.decode("utf-8", "replace"), accepted=accepted)
        return AuthResult(success=accepted, handled=False)

    return RecordingSMTP, authenticator


async def serve_smtp(log, name, settings, certificate, login):
    smtp_class, authenticator = recording_smtp_class(log, name, settings, login)
    handler = Handler(log, name, settings.stall)
    security = settings.security

    def factory():
        return smtp_class(handler, hostname=SERVER_NAME, ident="NativeWrapper test server",
                          tls_context=certificate if security == "starttls" else None,
                          auth_require_tls=security == "starttls",
                          authenticator=authenticator)

    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, "127.0.0.1", 0,
                                      ssl=certificate if security == "tls" else None)
    return server


# Servers that follow a script instead of speaking SMTP. name: (greeting,
# answers). The greeting is written in the pieces given, with a pause between
# them (None: the server never greets). Every command line is recorded.
# answers: True: 221 to QUIT, closing then, and 503 to anything else, as a
# server that refused in its greeting must; False: never writes again; a list:
# the replies to the first commands in turn, after which the server reads and
# writes nothing more; a None among them closes the connection instead.
SCRIPTED_LISTENERS = {
    "silent": (None, False),
    "refusing-greeting": ([b"554 5.3.2 No service here\r\n"], True),
    "multiline-greeting": ([b"220-smtp.test NativeWrapper test server\r\n22",
                            b"0-a greeting in pieces\r", b"\n220 ready\r\n"], True),
    "multiline-refusing": ([b"220-smtp.test NativeWrapper test server\r\n",
                            b"554 5.3.2 No service after all\r\n"], True),
    "greeting-only": ([b"220 smtp.test NativeWrapper test server\r\n"], False),
    # Agrees to STARTTLS and then never takes part in the handshake.
    "starttls-stalls": ([b"220 smtp.test NativeWrapper test server\r\n"],
                        [b"250-smtp.test\r\n250 STARTTLS\r\n",
                         b"220 2.0.0 Ready to start TLS\r\n"]),
    # Offers AUTH and closes the connection when it comes.
    "closes-at-auth": ([b"220 smtp.test NativeWrapper test server\r\n"],
                       [b"250-smtp.test\r\n250 AUTH PLAIN LOGIN\r\n", None]),
}


async def serve_scripted(log, name, greeting, answers):
    async def follow(reader, writer):
        session = log.new_session()
        log.write(name, session, "connect")

        async def next_command():
            line = await reader.readline()
            if line:
                verb = line.decode("latin-1").split(maxsplit=1)[0].upper() if line.strip() else ""
                log.write(name, session, "command", verb=verb)
                return verb
            return None

        for piece in greeting or ():
            writer.write(piece)
            await writer.drain()
            await asyncio.sleep(0.05)
        if isinstance(answers, list):
            for reply in answers:
                if await next_command() is None:
                    break
                if reply is None:
                    writer.close()
                    return
                writer.write(reply)
                await writer.drain()
            await never()
        while (verb := await next_command()) is not None:
            if not answers:
                continue
            if verb == "QUIT":
                writer.write(b"221 2.0.0 Bye\r\n")
                await writer.drain()
                break
            writer.write(b"503 5.5.1 Bad sequence of commands\r\n")
            await writer.drain()
        writer.close()

    return await asyncio.start_server(follow, "127.0.0.1", 0)


def exit_when_stdin_ends():
    sys.stdin.buffer.read()
    os._exit(0)


async def main():
    threading.Thread(target=exit_when_stdin_ends, daemon=True).start()
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--dir", required=True, help="where the certificates go")
    parser.add_argument("--events", required=True, help="the JSON lines file of events")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    options = parser.parse_args()

    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    ca_file, certificates = make_certificates(options.dir)
    log = EventLog(options.events)
    login = (options.user.encode("utf-8"), options.password.encode("utf-8"))

    servers = {}
    for name, settings in SMTP_LISTENERS.items():
        servers[name] = await serve_smtp(log, name, settings,
                                         certificates[settings.certificate], login)
    for name, (greeting, answers) in SCRIPTED_LISTENERS.items():
        servers[name] = await serve_scripted(log, name, greeting, answers)

    ports = {name: s.sockets[0].getsockname()[1] for name, s in servers.items()}
    print(json.dumps({"ca": ca_file, "ports": ports}), flush=True)
    await asyncio.Event().wait()


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except subprocess.CalledProcessError as error:
        sys.stderr.write(error.stderr.decode("utf-8", "replace"))
        sys.exit(1)
