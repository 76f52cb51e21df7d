#!/usr/bin/env python3
"""Writes the benchmark inputs: wire list pairs for brax and netlists for fenmark.

Usage: gen_inputs.py OUTDIR
"""
import os
import random
import sys


def wire_line(name, a, b=None):
    if b is None:
        return "  %-23s %-19s \r\n" % (name, a)
    return "  %-23s %-19s %-20s  \r\n" % (name, a, b)


def write_wire_list(path, nets):
    with open(path, "w", newline="") as f:
        f.write("% benchmark wire list\r\n\r\n\r\n")
        for name, nodes in nets:
            for i in range(0, len(nodes), 2):
                f.write(wire_line(name if i == 0 else "", nodes[i],
                                  nodes[i + 1] if i + 1 < len(nodes) else None))


def board(rng, nets, parts):
    """A board-like list: power nets with many pins, most nets of 2 to 5 pins."""
    pins = {}
    out = []
    refs = ["U%d" % i for i in range(1, parts // 10)] + \
           ["R%d" % i for i in range(1, parts // 2)] + \
           ["C%d" % i for i in range(1, parts // 3)]
    for k in range(nets):
        size = rng.choice([1, 2, 2, 2, 3, 3, 4, 5]) if k > 3 else 300
        nodes = []
        for _ in range(size):
            ref = rng.choice(refs)
            pins[ref] = pins.get(ref, 0) + 1
            nodes.append("%s-%d" % (ref, pins[ref]))
        out.append(("N%05d_%s" % (k, rng.choice(["DATA", "ADDR", "CTL", "PWR"])), nodes))
    return out


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    rng = random.Random(1)

    # MAXNETS - 1 nets paired by name, every fifth of two nodes (the arena
    # nearly full), with every 50th node changed and every 100th net dropped.
    many = [("N%05d_SIG" % k, ["U%d-%d" % (k // 100, k % 100)] +
             (["R%d-%d" % (k // 2, k % 2 + 1)] if k % 5 == 0 else [])) for k in range(49999)]
    changed = [(name, [("Q" + n[1:]) if (k + i) % 50 == 0 else n for i, n in enumerate(nodes)])
               for k, (name, nodes) in enumerate(many) if k % 100 != 7]
    write_wire_list(os.path.join(outdir, "many1.wrl"), many)
    write_wire_list(os.path.join(outdir, "many2.wrl"), changed)
    many_changed = changed

    # 49,999 nets of one node each, every net renamed: the key-node pass pairs them all.
    nets = [("A%d" % k, ["U%d-%d" % (k // 100, k % 100)]) for k in range(49999)]
    renamed = [("B%d" % k, nodes) for k, (_, nodes) in enumerate(nets)]
    rng.shuffle(renamed)
    write_wire_list(os.path.join(outdir, "renamed1.wrl"), nets)
    write_wire_list(os.path.join(outdir, "renamed2.wrl"), renamed)

    # One net of 150,000 nodes against itself with every tenth node changed.
    big = ["P%d-%d" % (i // 1000, i % 1000) for i in range(150000)]
    rng.shuffle(big)
    changed = [n if i % 10 else "Q" + n[1:] for i, n in enumerate(big)]
    write_wire_list(os.path.join(outdir, "bignet1.wrl"), [("GND", big)])
    write_wire_list(os.path.join(outdir, "bignet2.wrl"), [("GND", changed)])

    # Two lists with nothing in common.
    write_wire_list(os.path.join(outdir, "apart1.wrl"),
                    [("X%d" % k, ["X%d-1" % k]) for k in range(49999)])
    write_wire_list(os.path.join(outdir, "apart2.wrl"),
                    [("Y%d" % k, ["Y%d-1" % k]) for k in range(49999)])

    # A realistic board and its next revision: a few nets renamed, pins moved.
    rev1 = board(rng, 1500, 3000)
    rev2 = [(name, list(nodes)) for name, nodes in rev1]
    for k in rng.sample(range(len(rev2)), 30):
        rev2[k] = (rev2[k][0] + "_R", rev2[k][1])
    for k in rng.sample(range(len(rev2)), 30):
        if rev2[k][1]:
            rev2[(k + 1) % len(rev2)][1].append(rev2[k][1].pop())
    rev2 = [(n, nodes) for n, nodes in rev2 if nodes]
    write_wire_list(os.path.join(outdir, "board1.wrl"), rev1)
    write_wire_list(os.path.join(outdir, "board2.wrl"), rev2)

    # The rows above at half the limit, for the growth of the cost with the
    # input, and `many` with File2 in another order: a generator of their own,
    # so that the inputs above stay as they were.
    extra = random.Random(2)
    half = [("N%05d_SIG" % k, ["U%d-%d" % (k // 100, k % 100)] +
             (["R%d-%d" % (k // 2, k % 2 + 1)] if k % 5 == 0 else [])) for k in range(24999)]
    half_changed = [(name, [("Q" + n[1:]) if (k + i) % 50 == 0 else n for i, n in enumerate(nodes)])
                    for k, (name, nodes) in enumerate(half) if k % 100 != 7]
    write_wire_list(os.path.join(outdir, "many-half1.wrl"), half)
    write_wire_list(os.path.join(outdir, "many-half2.wrl"), half_changed)
    for label, first, second in (("shuffled", many, many_changed), ("shuffled-half", half, half_changed)):
        second = list(second)
        extra.shuffle(second)
        write_wire_list(os.path.join(outdir, label + "1.wrl"), first)
        write_wire_list(os.path.join(outdir, label + "2.wrl"), second)
    half_nets = [("A%d" % k, ["U%d-%d" % (k // 100, k % 100)]) for k in range(24999)]
    half_renamed = [("B%d" % k, nodes) for k, (_, nodes) in enumerate(half_nets)]
    extra.shuffle(half_renamed)
    write_wire_list(os.path.join(outdir, "renamed-half1.wrl"), half_nets)
    write_wire_list(os.path.join(outdir, "renamed-half2.wrl"), half_renamed)
    half_big = ["P%d-%d" % (i // 1000, i % 1000) for i in range(75000)]
    extra.shuffle(half_big)
    write_wire_list(os.path.join(outdir, "bignet-half1.wrl"), [("GND", half_big)])
    write_wire_list(os.path.join(outdir, "bignet-half2.wrl"),
                    [("GND", [n if i % 10 else "Q" + n[1:] for i, n in enumerate(half_big)])])
    write_wire_list(os.path.join(outdir, "apart-half1.wrl"),
                    [("X%d" % k, ["X%d-1" % k]) for k in range(24999)])
    write_wire_list(os.path.join(outdir, "apart-half2.wrl"),
                    [("Y%d" % k, ["Y%d-1" % k]) for k in range(24999)])

    # Netlists: a board of about 1 MB and one of about 100 MB.
    for label, nets_count in (("1mb", 22000), ("100mb", 2200000)):
        with open(os.path.join(outdir, "netlist-%s.alt" % label), "w", newline="") as f:
            f.write("benchmark netlist\r\nNETS\r\n\r\n")
            for k in range(nets_count):
                nodes = ["U%d/%d" % (rng.randrange(400), rng.randrange(1, 200))
                         for _ in range(rng.choice([2, 2, 3, 4, 6]))]
                # A node line of its own only where nodes are left for it: a
                # ";" alone after blanks would be read as a node.
                if len(nodes) > 2:
                    f.write("NET%07d= %s\r\n %s ;\r\n" % (k, " ".join(nodes[:2]), " ".join(nodes[2:])))
                else:
                    f.write("NET%07d= %s ;\r\n" % (k, " ".join(nodes)))


if __name__ == "__main__":
    main()
