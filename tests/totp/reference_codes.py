#!/usr/bin/env python3
"""Computes one-time codes from first principles, to fill the expected table of totp_helper_test.cpp.

Written from the algorithm's steps, independently of the C++ code: secret = prefix + separator + key,
its Base32 text (RFC 4648, "=" padding) is the HMAC key, repeated and cut to 32 bytes when shorter,
counter = whole seconds // interval as 8 big-endian bytes, HMAC-SHA256, RFC 4226 truncation, 6 digits.
Usage: reference_codes.py PREFIX SEPARATOR KEY INTERVAL MILLISECONDS...
"""
import base64
import hashlib
import hmac
import struct
import sys


def code(prefix, separator, key, interval, milliseconds):
    secret = bytes(ord(c) & 0xFF for c in prefix + separator + key)
    hmac_key = base64.b32encode(secret)
    if len(hmac_key) < 32:
        hmac_key = (hmac_key * 32)[:32]
    counter = (milliseconds // 1000) // interval
    digest = hmac.new(hmac_key, struct.pack(">Q", counter), hashlib.sha256).digest()
    offset = digest[-1] & 0x0F
    number = struct.unpack(">I", digest[offset:offset + 4])[0] & 0x7FFFFFFF
    return "%06d" % (number % 1000000)


if __name__ == "__main__":
    prefix, separator, key, interval = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    for ms in sys.argv[5:]:
        print(ms, code(prefix, separator, key, interval, int(ms)))
