#!/usr/bin/env python3
"""Reads a mail file with Python's email parser and prints, one per line:
the decoded subject, then for every attachment its decoded file name and
its decoded bytes in hexadecimal; finally the text part."""
import email
import email.policy
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
print(message["subject"])
for part in message.iter_attachments():
    print(part.get_filename())
    print(part.get_payload(decode=True).hex())
body = message.get_body(("plain",))
print(body.get_content().strip() if body else "")
