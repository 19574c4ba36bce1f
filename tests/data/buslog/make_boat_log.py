#!/usr/bin/env python3
"""Writes ten seconds of a small motor boat's NMEA 2000 bus in every log format the tool reads.

The boat runs at about 6 knots on a heading of 200 degrees, in 12 m of water, with 14 knots of
apparent wind and its engine at 2200 rpm. Its devices, each with its address claim (PGN 60928)
at the start:

  source  1  display       asks every other device for its Product Information (PGN 126996)
                           and two of them for their Configuration Information (PGN 126998)
  source  3  GNSS          Position, Rapid Update 5/s; COG & SOG, Rapid Update 5/s;
                           GNSS Position Data 1/s (fast packet, 47 bytes)
  source  5  compass       Vessel Heading 10/s
  source 10  wind sensor   Wind Data 2/s
  source 20  engine        Engine Parameters, Rapid Update 5/s
  source 35  echo sounder  Water Depth 2/s

Every value lies where a boat's would (the log decodes to a plausible boat); the devices'
maker code is one the catalog does not name. The output is the same on every run.

    make_boat_log.py [DIR]      writes the logs into DIR (default: this script's folder)

boat.candump (candump -l) is the reference; the others hold the same traffic:
boat.asc (Vector ASC), boat.trc (PCAN-View 1.1), boat-v2.trc (PCAN-View 2.1), boat.csv
(SavvyCAN), boat-old.candump (older candump, no times), boat-screen.candump (candump's screen
form with -t a), boat.raw (the RAW text of gateways), boat-frames.canboat (canboat plain text, a
frame a line, as converters of frame logs write it) and, a whole message a line, boat.canboat
(canboat plain text), boat.actisense (Actisense N2K ASCII), boat.ikonvert (iKonvert).
"""
import base64
import math
import os
import struct
import sys
import time

T0 = 1765700000.0
frames = []  # (time, id, bytes)
messages = []  # (time, priority, pgn, source, destination, payload)


def ident(prio, pgn, src, dst=255):
    pf = (pgn >> 8) & 0xFF
    if pf < 240:
        pgn = (pgn & 0x1FF00) | dst
    return (prio << 26) | (pgn << 8) | src


def single(t, prio, pgn, src, data, dst=255):
    frames.append((t, ident(prio, pgn, src, dst), bytes(data)))
    messages.append((t, prio, pgn, src, dst, bytes(data)))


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
    messages.append((t, prio, pgn, src, 255, bytes(payload)))


MAKER = 1999  # a maker code the catalog does not name

# source: (unique number, device function, device class, model, product code, software)
DEVICES = {
    1: (101, 130, 120, "Display MFD7", 1701, "2.4.1"),
    3: (303, 145, 60, "GNSS GP20", 1720, "1.8.0"),
    5: (505, 140, 60, "Compass HC5", 1730, "3.0.2"),
    10: (1010, 130, 85, "Wind WS3", 1740, "1.1.7"),
    20: (2020, 160, 50, "Engine EG2", 1750, "5.2.0"),
    35: (3535, 136, 60, "Depth DT10", 1760, "2.0.3"),
}
CONFIGURED = {3: ("Wheelhouse roof", "GNSS antenna"), 35: ("Hull, port side", "")}


def iso_name(unique, function, klass):
    return (unique | MAKER << 21 | function << 40 | klass << 49 | 4 << 60  # marine industry
            | 1 << 63)  # arbitrary address capable


def fixed(text, size=32):
    return text.encode("ascii").ljust(size, b"\xff")


def lau(text):
    return bytes([len(text) + 2, 1]) + text.encode("ascii")  # length, ASCII


def rad(deg):
    return round(math.radians(deg % 360) * 10000)


LAT0, LON0 = 44.0512345, 9.8456789  # where the log starts
SOG, COG = 3.1, 200.0  # m/s, degrees true


def position(t):
    run = SOG * (t - T0)
    return (LAT0 + run * math.cos(math.radians(COG)) / 111320.0,
            LON0 + run * math.sin(math.radians(COG)) / (111320.0 * math.cos(math.radians(LAT0))))


for k, src in enumerate(DEVICES):
    unique, function, klass = DEVICES[src][:3]
    single(T0 + 0.01 * (k + 1), 6, 60928, src,
           struct.pack("<Q", iso_name(unique, function, klass)))

for i in range(100):
    t = T0 + 0.1 * i
    sid = i & 0xFF
    heading = COG + 1.5 * math.sin(i / 7.0)
    single(t + 0.001, 2, 127250, 5,
           struct.pack("<BHhhB", sid, rad(heading), 0x7FFF, rad(2.0), 0xFC))  # true, var 2 E
    if i % 2 == 0:
        lat, lon = position(t)
        single(t + 0.002, 2, 129025, 3,
               struct.pack("<ii", round(lat * 1e7), round(lon * 1e7)))
        single(t + 0.0025, 2, 129026, 3,
               struct.pack("<BBHHH", sid, 0xFC, rad(COG + 0.8 * math.sin(i / 5.0)),
                           round((SOG + 0.05 * math.sin(i / 3.0)) * 100), 0xFFFF))
        single(t + 0.005, 2, 127488, 20,
               struct.pack("<BHHbH", 0, round((2200 + 15 * math.sin(i / 4.0)) * 4), 0xFFFF, 0,
                           0xFFFF))
    if i % 5 == 0:
        single(t + 0.003, 2, 130306, 10,
               struct.pack("<BHHB2s", sid, round((7.2 + 0.6 * math.sin(i / 6.0)) * 100),
                           rad(40 + 4 * math.sin(i / 9.0)), 0xFA, b"\xff\xff"))  # apparent
        single(t + 0.006, 3, 128267, 35,
               struct.pack("<BIhB", sid, round((12.4 - 0.02 * i) * 100), 500, 10))
    if i % 10 == 0:
        lat, lon = position(t + 0.004)
        seconds = 8 * 3600 + 13 * 60 + 20 + i / 10.0
        fast(t + 0.004, 3, 129029, 3,
             struct.pack("<BHIqqq", sid, 20436, round(seconds * 10000), round(lat * 1e16),
                         round(lon * 1e16), 1200000) +  # 2025-12-14, altitude 1.2 m
             struct.pack("<BBBhhiBHH", 0x23, 0xFC, 11, 80, 140, 4850,  # GPS+SBAS, DGNSS fix
                         1, 3 | 120 << 4, 250))  # one reference station

for k, src in enumerate(d for d in DEVICES if d != 1):
    t = T0 + 2.0 + 0.5 * k
    model, code, software = DEVICES[src][3:]
    single(t, 6, 59904, 1, [0x14, 0xF0, 0x01], dst=src)  # PGN 126996
    fast(t + 0.01, 6, 126996, src,
         struct.pack("<HH", 2100, code) + fixed(model) + fixed(software) + fixed("1") +
         fixed("%08d" % (src * 1000 + 7)) + bytes([1, 2]))  # level B, 100 mA
    if src in CONFIGURED:
        one, two = CONFIGURED[src]
        single(t + 0.2, 6, 59904, 1, [0x16, 0xF0, 0x01], dst=src)  # PGN 126998
        fast(t + 0.21, 6, 126998, src, lau(one) + lau(two) + lau("Sample device"))

frames.sort(key=lambda f: f[0])
messages.sort(key=lambda m: m[0])


def spaced(data, fmt="%02X"):
    return " ".join(fmt % b for b in data)


def clock(t, fmt):
    ms = round(t * 1000)
    return time.strftime(fmt, time.gmtime(ms // 1000)) + ".%03d" % (ms % 1000)


def fields(i):
    """Priority, PGN, source and destination of a frame's identifier."""
    pf, ps = (i >> 16) & 0xFF, (i >> 8) & 0xFF
    pgn = (i >> 8) & 0x1FFFF
    return (i >> 26) & 7, pgn & 0x1FF00 if pf < 240 else pgn, i & 0xFF, ps if pf < 240 else 255


def write_candump(out):
    for t, i, d in frames:
        out.write("(%.6f) can0 %08X#%s\n" % (t, i, d.hex().upper()))


def write_asc(out):
    out.write("date Sun Dec 14 08:13:20.000 am 2025\nbase hex  timestamps absolute\n"
              "internal events logged\n// version 13.0.0\n"
              "Begin Triggerblock Sun Dec 14 08:13:20.000 am 2025\n"
              "   0.000000 Start of measurement\n")
    for t, i, d in frames:
        out.write("   %.6f 1  %-15s Rx   d %d %s  Length = %d BitCount = %d ID = %dx\n"
                  % (t - T0, "%Xx" % i, len(d), spaced(d), 280000, 64 + 8 * len(d), i))
    out.write("End TriggerBlock\n")


TRC_HEAD = (";   Start time: 14.12.2025 08:13:20.000.0\n"
            ";   Generated by PCAN-View v4.2.1.533\n"
            ";-------------------------------------------------------------------------------\n"
            ";   Connection                 Bit rate\n"
            ";   PCAN_USBBUS1               250 kBit/s\n"
            ";-------------------------------------------------------------------------------\n")


def write_trc1(out):
    out.write(";$FILEVERSION=1.1\n;$STARTTIME=46005.3425925926\n;\n" + TRC_HEAD +
              ";   Message Number\n;   |         Time Offset (ms)\n;   |         |        Type\n"
              ";   |         |        |        ID (hex)\n;   |         |        |        |"
              "     Data Length\n;   |         |        |        |     |   Data Bytes (hex) ...\n"
              ";   |         |        |        |     |   |\n"
              ";---+--   ----+----  --+--  ----+---  +  -+ -- -- -- -- -- -- --\n")
    for n, (t, i, d) in enumerate(frames, 1):
        out.write("%6d)%12.1f  Rx     %08X  %d  %s\n" % (n, (t - T0) * 1000, i, len(d), spaced(d)))


def write_trc2(out):
    out.write(";$FILEVERSION=2.1\n;$STARTTIME=46005.3425925926\n;$COLUMNS=N,O,T,B,I,d,R,L,D\n;\n"
              + TRC_HEAD +
              ";   Message   Time    Type    ID     Rx/Tx\n"
              ";   Number    Offset  |  Bus  [hex]  |  Reserved\n"
              ";   |         [ms]    |  |    |      |  |  Data Length Code\n"
              ";   |         |       |  |    |      |  |  |    Data [hex] ...\n"
              ";   |         |       |  |    |      |  |  |    |\n"
              ";---+-- ------+------ +- +- --+----- +- +- +--- +- -- -- -- -- -- -- --\n")
    for n, (t, i, d) in enumerate(frames, 1):
        out.write("%7d %13.3f DT 1 %08X Rx - %d    %s\n" % (n, (t - T0) * 1000, i, len(d),
                                                          spaced(d)))


def write_savvycan(out):
    out.write("Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8\n")
    for t, i, d in frames:
        out.write("%d,%08X,true,Rx,0,%d,%s,\n" % (round(t * 1e6), i, len(d),
                                                  ",".join("%02X" % b for b in d)))


def write_old_candump(out):
    out.write("interface = can0, family = 29, type = 3, proto = 1\n")
    for t, i, d in frames:
        out.write("<0x%08x> [%d] %s\n" % (i, len(d), spaced(d, "%02x")))


def write_screen_candump(out):
    for t, i, d in frames:
        out.write("(%.6f)  can0  %08X   [%d]  %s\n" % (t, i, len(d), spaced(d)))


def write_raw(out):
    for t, i, d in frames:
        out.write("%s R %08X %s\n" % (clock(t, "%H:%M:%S"), i, spaced(d)))


def canboat_line(t, prio, pgn, src, dst, d):
    return "%s,%d,%d,%d,%d,%d,%s\n" % (clock(t, "%Y-%m-%d-%H:%M:%S"), prio, pgn, src, dst,
                                       len(d), ",".join("%02x" % b for b in d))


def write_canboat_frames(out):
    for t, i, d in frames:
        out.write(canboat_line(t, *fields(i), d))


def write_canboat(out):
    for m in messages:
        out.write(canboat_line(*m))


def write_actisense(out):
    for t, prio, pgn, src, dst, d in messages:
        out.write("A%s %02X%02X%X %05X %s\n" % (clock(t, "%H%M%S"), src, dst, prio, pgn,
                                                d.hex().upper()))


def write_ikonvert(out):
    out.write("$PDGY,000000,4,,5,482,1,0\n")  # a status sentence
    for t, prio, pgn, src, dst, d in messages:
        out.write("!PDGY,%d,%d,%d,%d,%.3f,%s\n" % (pgn, prio, src, dst, t - T0 + 100,
                                                   base64.b64encode(d).decode()))


WRITERS = {
    "boat.candump": write_candump,
    "boat.asc": write_asc,
    "boat.trc": write_trc1,
    "boat-v2.trc": write_trc2,
    "boat.csv": write_savvycan,
    "boat-old.candump": write_old_candump,
    "boat-screen.candump": write_screen_candump,
    "boat.raw": write_raw,
    "boat-frames.canboat": write_canboat_frames,
    "boat.canboat": write_canboat,
    "boat.actisense": write_actisense,
    "boat.ikonvert": write_ikonvert,
}

folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
for name, write in WRITERS.items():
    with open(os.path.join(folder, name), "w", newline="\n") as out:
        write(out)
