#!/usr/bin/env python3
"""Writes wrl-import inputs that sit on its limits, for comparing two builds
byte for byte: strings and symbols of 65536 and 65537 characters (plain,
escaped, at the end of the file), netlists whose tokens straddle the reader's
1 MB blocks at every offset (LF and CR LF), a Ctrl-Z inside a token,
IPC-D-356 lines of 1024 and 1025 characters, and the most pins and names.

Usage: gen_limit_inputs.py OUTDIR
"""
import os
import sys


def write(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode("latin-1"))


def kicad(nets):
    return "(export (version D)\n  (nets\n" + nets + "))\n"


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for n in (65535, 65536, 65537):
        write(out, "str-%d.net" % n, kicad('(net (code 1) (name "%s") (node (ref R1) (pin 1)))\n' % ("x" * n)))
        write(out, "sym-%d.net" % n, kicad('(net (code 1) (name %s) (node (ref R1) (pin 1)))\n' % ("x" * n)))
        write(out, "esc-%d.net" % n, kicad('(net (code 1) (name "%s\\n") (node (ref R1) (pin 1)))\n' % ("x" * (n - 1))))
        write(out, "open-%d.net" % n, '(export (version D) (nets (net (name "' + "x" * n)
        write(out, "openesc-%d.net" % n, '(export (version D) (nets (net (name "' + "x" * n + "\\")
        write(out, "opensym-%d.net" % n, '(export (version D) (nets (net (name ' + "x" * n)
    # Nodes across the block boundary at every offset, in both line ends and
    # with quoted, escaped and odd forms among them.
    body = []
    for k in range(40000):
        form = k % 7
        if form == 0:
            node = "(node (ref R%d) (pin %d))" % (k, k % 9)
        elif form == 1:
            node = '(node (ref "C%d") (pin "%d") (pintype "passive"))' % (k, k % 5)
        elif form == 2:
            node = '(node (ref "U\\x41%d") (pin "a\\"b"))' % (k % 50)
        elif form == 3:
            node = "(node\n (ref J%d)\n (pin %d)\n)" % (k % 70, k % 3)
        elif form == 4:
            node = "(node (ref R%d) (pin %d) )" % (k % 100, k % 4)
        elif form == 5:
            node = "(node(ref TP%d)(pin 1))" % (k % 30)
        else:
            node = '(node (ref "Q%d") (pin 2))' % (k % 40)
        body.append("    (net (code %d) (name \"/n/%d\")\n      %s\n      (node (ref R1) (pin %d)))\n"
                    % (k, k % 5000, node, k % 11))
    nets = "".join(body)
    for pad in range(0, 41):
        text = kicad(" " * pad + nets)
        write(out, "blocks-lf-%02d.net" % pad, text)
        if pad % 4 == 0:
            write(out, "blocks-crlf-%02d.net" % pad, text.replace("\n", "\r\n"))
            # A CR inside a symbol is dropped.
            write(out, "blocks-cr-%02d.net" % pad, text.replace("(ref R", "(ref \rR\r"))
    write(out, "ctrlz-in-string.net", kicad('(net (name "ab\x1acd") (node (ref R1) (pin 1)))'))
    write(out, "ctrlz-in-symbol.net", kicad('(net (name ab\x1acd) (node (ref R1) (pin 1)))'))
    write(out, "bom.net", "\xef\xbb\xbf" + kicad("(net (name A) (node (ref R1) (pin 1)))"))

    def ipc(records):
        return "C  limits\r\nP  JOB X\r\n" + records + "999\r\n"
    for n in (1023, 1024, 1025):
        write(out, "alias-%d.d356" % n, ipc("P  NNAME1 " + "y" * (n - 9) + "\r\n327NNAME1           R1    -2\r\n"))
        write(out, "comment-%d.d356" % n, ipc("C  " + "z" * (n - 3) + "\r\n327GND              R1    -2\r\n"))
        write(out, "record-%d.d356" % n, ipc("327GND              R1    -2" + " " * (n - 28) + "\r\n"))
    pins = "".join("327N%-13d   R%-5d-%-4d\r\n" % (k % 49999, k // 10000, k % 10000) for k in range(200000))
    write(out, "pins-200000.d356", ipc(pins))
    write(out, "pins-200001.d356", ipc(pins + "327%-14s   %-6s-%-4s\r\n" % ("N1", "R99", "1")))
    names = "".join("327N%-13d   R%-5d-%-4d\r\n" % (k, k // 10000, k % 10000) for k in range(50000))
    write(out, "names-50000.d356", ipc(names))
    longnames = "".join("(net (name /a/very/long/hierarchical/name%d) (node (ref R1) (pin %d)))\n" % (k, k)
                        for k in range(50000))
    write(out, "fitted-50000.net", kicad(longnames))


if __name__ == "__main__":
    main()
