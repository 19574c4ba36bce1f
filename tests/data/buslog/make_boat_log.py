#!/usr/bin/env python3
"""Writes boat.candump: ten seconds of a small boat's NMEA 2000 bus as `candump -l` writes it.

GNSS (source 3): Position, Rapid Update 5/s and GNSS Position Data 1/s (fast packet, 47 bytes);
heading sensor (source 5): Vessel Heading 10/s; wind sensor (source 10): Wind Data 2/s; a
display (source 1) asks every device for its Product Information (fast packet, 134 bytes), and
the devices claim their addresses at the start. The data bytes are made up but well formed.
"""
import sys

T0 = 1765700000.0
frames = []  # (time, id, bytes)


def ident(prio, pgn, src, dst=255):
    pf = (pgn >> 8) & 0xFF
    if pf < 240:
        pgn = (pgn & 0x1FF00) | dst
    return (prio << 26) | (pgn << 8) | src


def single(t, prio, pgn, src, data, dst=255):
    frames.append((t, ident(prio, pgn, src, dst), bytes(data)))


seqs = {}


def fast(t, prio, pgn, src, payload):
    seq = seqs.get((pgn, src), 0)
    seqs[(pgn, src)] = (seq + 1) & 7
    ident_ = ident(prio, pgn, src)
    first = bytes([seq << 5, len(payload)]) + payload[:6]
    frames.append((t, ident_, first.ljust(8, b"\xff")))
    rest, n = payload[6:], 1
    while rest:
        chunk = bytes([(seq << 5) | n]) + rest[:7]
        frames.append((t + n * 0.0005, ident_, chunk.ljust(8, b"\xff")))
        rest, n = rest[7:], n + 1


for src, name in ((3, 0x11), (5, 0x22), (10, 0x33)):
    single(T0 + 0.01 * src, 6, 60928, src, [name, 0, 0xA0, 0x0B, 0, 0x96, 0x32, 0xC0])

for i in range(100):
    t = T0 + 0.1 * i
    single(t + 0.001, 2, 127250, 5, [i & 0xFF, 0x10, 0x27, 0xFF, 0x7F, 0xFF, 0x7F, 0xFD])
    if i % 2 == 0:
        single(t + 0.002, 2, 129025, 3, [0x10, 0x32, 0x54, 0x1A, 0x90, 0x78, 0x56, 0x04])
    if i % 5 == 0:
        single(t + 0.003, 2, 130306, 10, [i & 0xFF, 0x2C, 0x01, 0x10, 0x27, 0xFA, 0xFF, 0xFF])
    if i % 10 == 0:
        fast(t + 0.004, 3, 129029, 3, bytes(range(i, i + 47)))

for k, src in enumerate((3, 5, 10)):
    t = T0 + 2.0 + k
    single(t, 6, 59904, 1, [0x14, 0xF0, 0x01], dst=src)
    fast(t + 0.01, 6, 126996, src, bytes((b * 7 + src) & 0xFF for b in range(134)))

frames.sort(key=lambda f: f[0])
out = sys.stdout if len(sys.argv) < 2 else open(sys.argv[1], "w")
for t, i, d in frames:
    out.write("(%.6f) can0 %08X#%s\n" % (t, i, d.hex().upper()))
