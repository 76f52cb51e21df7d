#!/usr/bin/env python3
"""Writes the benchmark inputs of wrl-import: KiCad netlists of about 1 MB
and 100 MB, and an IPC-D-356 file of a board of 37,500 nets and about
100,000 test records.

Usage: gen_import_inputs.py OUTDIR
"""
import os
import random
import sys


def board_nets(rng, count, parts):
    """Nets like a board's: a few power nets with many pins, most of 1 to 5 pins.
    One net in a hundred has a hierarchical name too long for the column."""
    refs = ["U%d" % i for i in range(1, parts // 10)] + \
           ["R%d" % i for i in range(1, parts // 2)] + \
           ["C%d" % i for i in range(1, parts // 3)]
    pins = {}
    for k in range(count):
        size = 300 if k < 4 else rng.choice([1, 2, 2, 2, 3, 3, 4, 5])
        nodes = []
        for _ in range(size):
            ref = rng.choice(refs)
            pins[ref] = pins.get(ref, 0) + 1
            nodes.append((ref, str(pins[ref])))
        if k % 100 == 7:
            name = "/mcu/usb/power/SIGNAL_%06d" % k
        else:
            name = "/N%06d_%s" % (k, rng.choice(["DATA", "ADDR", "CTL"]))
        yield name, nodes


def write_kicad(path, rng, nets, parts):
    with open(path, "w", newline="") as f:
        f.write('(export (version D)\n  (design\n    (tool "Eeschema 5.1.6"))\n  (components\n')
        for i in range(1, parts // 10):
            f.write('    (comp (ref U%d)\n      (value MCU)\n      (libsource (lib MCU) (part MCU) '
                    '(description "A (nested) \\"part\\""))\n      (tstamp 5054932E))\n' % i)
        f.write("  )\n  (nets\n")
        for code, (name, nodes) in enumerate(board_nets(rng, nets, parts), 1):
            f.write("    (net (code %d) (name %s)\n" % (code, name))
            for ref, pin in nodes:
                f.write("      (node (ref %s) (pin %s))\n" % (ref, pin))
            f.write("    )\n")
        f.write("  ))\n")


def write_d356(path, rng, nets, parts):
    """A board's test records, one per pin, 317 or 327, long names as aliases."""
    with open(path, "w", newline="") as f:
        f.write("C  IPC-D-356 benchmark netlist\r\nP  JOB BENCH\r\nP  UNITS CUST 0\r\n")
        nets = list(board_nets(rng, nets, parts))
        field = {}
        for name, _ in nets:
            if len(name) > 14:
                field[name] = "NNAME%d" % (len(field) + 1)
                f.write("P  %s %s\r\n" % (field[name], name))
        for name, nodes in nets:
            for ref, pin in nodes:
                f.write("%s%-14s   %-6s-%-4s      A01X%7dY%7dX 512Y 591R  0\r\n"
                        % (rng.choice(["317", "327"]), field.get(name, name), ref[:6], pin[:4],
                           rng.randrange(99999), rng.randrange(99999)))
        f.write("999\r\n")


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    rng = random.Random(7)
    write_kicad(os.path.join(outdir, "import-1mb.net"), rng, 5000, 4000)
    write_kicad(os.path.join(outdir, "import-100mb.net"), rng, 650000, 400000)
    write_d356(os.path.join(outdir, "import-board.d356"), rng, 37500, 60000)


if __name__ == "__main__":
    main()
