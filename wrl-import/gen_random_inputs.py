#!/usr/bin/env python3
"""Writes random netlists for wrl-import's differential runs: KiCad
s-expression netlists (both versions), legacy KiCad netlists and IPC-D-356
files, well formed and damaged (cut short, bytes flipped, lines dropped),
with long and odd names, aliases, blanks and control characters.

Usage: gen_random_inputs.py OUTDIR [COUNT] [SEED]
"""
import os
import random
import sys

ODD = ["", " ", "~", "/", "\t", "\x01", "\xc3\xa9", "(", ")", '"', "\\", "N/C", "VIA"]


def name(rng):
    k = rng.random()
    if k < 0.5:
        return rng.choice(["GND", "VCC", "+3V3", "Net-(R1-Pad2)", "/a/b", "N$3"]) + str(rng.randint(0, 30))
    if k < 0.7:
        return "/" + "/".join(rng.choice(["mcu", "usb", "power", "x"]) for _ in range(rng.randint(1, 5))) + \
            "/SIG_%d" % rng.randint(0, 99999)
    if k < 0.8:
        return "unconnected-(U%d-PAD%d-Pad%d)" % (rng.randint(1, 30), rng.randint(1, 9), rng.randint(1, 99))
    if k < 0.9:
        return "".join(rng.choice("ABab01_-/~. ") for _ in range(rng.randint(0, 40)))
    return rng.choice(ODD) + str(rng.randint(0, 9))


def ref(rng):
    if rng.random() < 0.01:
        return "CONN_BANK" + str(rng.randint(1, 40))
    return rng.choice(["U", "R", "C", "J", "TP"]) + str(rng.randint(1, 40))


def pin(rng):
    if rng.random() < 0.01:
        return rng.choice(["1 2", "", "\x01"])
    return rng.choice([str(rng.randint(1, 120))] * 6 + ["A%d" % rng.randint(1, 9), "+", "-", "?"])


def quote(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def kicad(rng):
    nets = []
    for code in range(1, rng.randint(1, 40)):
        nodes = " ".join("(node (ref %s) (pin %s)%s)" % (quote(ref(rng)), quote(pin(rng)),
                                                         rng.choice(["", " (pintype passive)"]))
                         for _ in range(rng.randint(0, 6)))
        nets.append('  (net (code %d) (name %s)\n   %s)' % (code, quote(name(rng)), nodes))
    head = rng.choice(["", "\xef\xbb\xbf", "\n \n"])
    return head + '(export (version %s)\n  (design (source "x"))\n  (nets\n%s))\n' % (
        rng.choice(["D", '"E"']), "\n".join(nets))


def legacy(rng):
    out = ["# EESchema Netlist Version 1.1 created  1/1/2020", "("]
    for c in range(rng.randint(1, 20)):
        out.append(" ( /%08X $noname  %s %s {Lib=R}" % (rng.randint(0, 2**32 - 1), ref(rng), "VAL"))
        for _ in range(rng.randint(0, 5)):
            out.append("  (    %s %s )" % (pin(rng) or "1", rng.choice([name(rng).replace(" ", "_") or "?", "?",
                                                                   "N-%06d" % rng.randint(0, 999)])))
        out.append(" )")
    out.append(")")
    out.append("*")
    return "\n".join(out) + "\n"


def ipc(rng):
    lines = ["C  random", "P  JOB X", "P  UNITS %s" % rng.choice(["CUST 0", "CUST 1", "SI"])]
    aliases = []
    for k in range(rng.randint(0, 5)):
        key = rng.choice(["NNAME%d" % k, "NNAMEm%04d" % k])
        lines.append("%s  %s %s" % (rng.choice(["P", "C"]), key, name(rng)))
        aliases.append(key if rng.random() < 0.5 or not key.startswith("NNAMEm") else key[5:])
    for _ in range(rng.randint(0, 60)):
        net = rng.choice(aliases + ["N/C", ""] + [name(rng)[:14] for _ in range(4)]) if aliases or True else ""
        code = rng.choice(["317", "327", "367", "389"])
        r = rng.choice(["VIA", ref(rng)[:6], ""])
        lines.append("%s%-14s   %-6s-%-4s %s  A0%dX %6dY %6dX 100Y 100R  0" % (
            code, net[:14], r, pin(rng)[:4], rng.choice(["D  24P", "      "]), rng.randint(0, 2),
            rng.randint(0, 99999), rng.randint(0, 99999)))
    if rng.random() < 0.3:
        lines.append("389BOARD_EDGE       X0Y0 X22500 Y15000 X0")
    lines.append("999")
    return "\r\n".join(lines) + "\r\n"


def damage(rng, text):
    b = bytearray(text.encode("latin-1", "replace") if isinstance(text, str) else text)
    k = rng.random()
    if k < 0.3 and b:
        del b[rng.randrange(len(b)):]
    elif k < 0.6 and b:
        for _ in range(rng.randint(1, 4)):
            b[rng.randrange(len(b))] = rng.randrange(256)
    elif k < 0.8:
        lines = bytes(b).split(b"\n")
        if lines:
            del lines[rng.randrange(len(lines))]
        b = bytearray(b"\n".join(lines))
    return bytes(b)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 20261224)
    os.makedirs(out, exist_ok=True)
    makers = [("net", kicad), ("net", legacy), ("d356", ipc)]
    for n in range(count):
        ext, make = makers[n % len(makers)]
        text = make(rng)
        data = text.encode("latin-1", "replace") if rng.random() < 0.75 else damage(rng, text)
        with open(os.path.join(out, "r%05d.%s" % (n, ext)), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
