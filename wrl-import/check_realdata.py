#!/usr/bin/env python3
"""Converts each published KiCad and IPC-D-356 netlist with wrl-import and
checks that the wire list joins exactly the same sets of nodes as the input.
Each KiCad s-expression netlist is also written here as a legacy KiCad netlist
and converted again.

A schematic netlist and the same board's IPC-D-356 file side by side
(NAME.kicad.net or NAME.legacy.net, and NAME.d356 or NAME.ipc) are also run
through the KiCad recipe when brax is given:
  wrl-import NAME.kicad.net s.wrl; wrl-import NAME.d356 l.wrl
  brax --ignore-renames --ignore-single --exit-code l.wrl s.wrl r.rep
NAME.pair holds what that must give, written out: a line "status N", then the
report's body exactly (nothing for a board that matches). Lines before it may
name the files when they are not NAME's: "schematic FILE", "layout FILE", and
a waiver file of reviewed differences that brax then takes: "accept FILE".

Both sides are read here, by readers of this script's own: the input by the
formats' rules, the wire list by the fixed columns a wire list reader takes.
A file of another format must be refused, never converted into an empty list.

Usage: check_realdata.py [--brax BRAX] WRL_IMPORT SOURCES_DIR WORK_DIR [EMULATOR...]
"""
import collections
import os
import re
import subprocess
import sys


def kicad_nets(text):
    """(name, nodes) of every (net ...) of a KiCad s-expression netlist."""
    tokens = re.finditer(r'\s*(?:(\()|(\))|"((?:[^"\\]|\\.)*)"|([^\s()"]+))', text, re.S)
    stack = [[]]
    for t in tokens:
        if t.group(1):
            stack.append([])
        elif t.group(2):
            done = stack.pop()
            stack[-1].append(done)
        elif t.group(3) is not None:
            stack[-1].append(re.sub(r'\\(.)', r'\1', t.group(3)))
        elif t.group(4):
            stack[-1].append(t.group(4))
    (export,) = stack[0]
    assert export[0] == "export", export[0]
    nets = []
    for section in export[1:]:
        if isinstance(section, list) and section and section[0] == "nets":
            for net in section[1:]:
                fields = {f[0]: f for f in net[1:] if isinstance(f, list)}
                name = fields.get("name", ["name", ""])[1]
                nodes = []
                for f in net[1:]:
                    if isinstance(f, list) and f[0] == "node":
                        parts = {g[0]: g[1] for g in f[1:] if isinstance(g, list)}
                        nodes.append(parts["ref"] + "-" + parts["pin"])
                nets.append((name, nodes))
    return nets


def ipc_nets(text):
    """(name, nodes) of the 317/327 records of an IPC-D-356 file, aliases resolved:
    "P  NNAME..." lines and Allegro's "C  NNAME..." comment lines, whose records
    may use the key without "NNAME" ("m0000")."""
    aliases = {}
    nets = collections.OrderedDict()
    for line in text.split("\n"):
        line = line.rstrip("\r")
        if re.match(r"[PC]  NNAME\S", line):
            words = line[3:].split(None, 1)
            if len(words) < 2:
                continue
            key, value = words[0], words[1].strip()
            aliases.setdefault(key, value)
            if re.fullmatch(r"[A-Za-z][0-9]+", key[5:]):
                aliases.setdefault(key[5:], value)
        elif line[:3] in ("317", "327"):
            net = line[3:17].strip()
            ref = line[20:26].strip()
            pin = line[27:31].strip()
            if ref in ("", "VIA") or net in ("", "N/C"):
                continue
            nets.setdefault(aliases.get(net, net), []).append(ref + "-" + pin)
        elif line.startswith("999"):
            break
    return list(nets.items())


def legacy_text(nets):
    """The nets of an s-expression netlist written as a legacy KiCad netlist:
    each component with its pins, "?" for a pin on no net."""
    pins = collections.OrderedDict()
    for name, nodes in nets:
        for node in nodes:
            ref, pin = node.split("-", 1) if "-" in node else (node, "")
            pins.setdefault(ref, []).append((pin, name))
    out = ["# EESchema Netlist Version 1.1 created  2026-12-24", "("]
    for k, (ref, ps) in enumerate(pins.items()):
        out.append(" ( /%08X $noname  %s VALUE {Lib=X}" % (k, ref))
        for pin, name in ps:
            out.append("  ( %4s %s )" % (pin, name))
        out.append(" )")
    out += [")", "*", "#End", ""]
    return "\n".join(out)


def legacy_nets(text):
    """(name, nodes) of a legacy KiCad netlist's components and their ( PIN NET ) lines."""
    nets = collections.OrderedDict()
    depth, ref = 0, None
    for line in text.split("\n")[1:]:
        words = line.split()
        if not words:
            continue
        if depth == 0 and words[0] == "(":
            depth = 1
        elif depth == 1 and words == [")"]:
            break
        elif depth == 1:
            ref, depth = words[3], 2
        elif words == [")"]:
            depth = 1
        elif words[2] != "?":
            nets.setdefault(words[2], []).append(ref + "-" + words[1])
    return list(nets.items())


def legacy_pin_list_nets(text):
    """(name, nodes) of the "{ Pin List by Nets" block that some legacy netlists
    carry after their components: a second, separately written view of the
    same connectivity. Empty when the file has no such block."""
    start = text.find("\n{ Pin List by Nets")
    if start < 0:
        return []
    nets = []
    for line in text[start:].split("\n")[2:]:
        if line.startswith("}"):
            break
        if line.startswith("Net "):
            nets.append((line.split('"')[1], []))
        elif line.strip():
            ref, pin = line.split()
            nets[-1][1].append(ref + "-" + pin)
    return nets


def wire_list_nets(data):
    """(name, nodes) of a wire list, read by its fixed columns."""
    nets = []
    text = data.split(b"\x1a")[0].replace(b"\r", b"").decode("latin-1")
    for line in text.split("\n"):
        if line == "" or line[0] == "%":
            continue

        def node(start):
            end = line.index(" ", start + 12)
            return line[end - 12:end].rstrip(" ")

        if line[2] != " ":
            nets.append((line[2:24], []))
        nets[-1][1].append(node(26))
        if len(line) > 46:
            nets[-1][1].append(node(46))
    return nets


def node_sets(nets):
    return collections.Counter(frozenset(nodes) for _, nodes in nets if nodes)


def check(tool, emulator, path, expected, work):
    """Converts `path` and compares the wire list's sets of nodes and names with
    `expected`; the number of faults found."""
    name = os.path.basename(path)
    out = os.path.join(work, name + ".wrl")
    if os.path.exists(out):
        os.remove(out)
    run = subprocess.run(emulator + [tool, path, out], capture_output=True)
    if run.returncode != 0:
        print("%s: status %d: %s" % (name, run.returncode, run.stderr.decode()))
        return 1
    failures = 0
    with open(out, "rb") as f:
        written = wire_list_nets(f.read())
    want, got = node_sets(expected), node_sets(written)
    nodes = sum(len(set(n)) for _, n in expected)
    if want == got:
        print("%s: %d nets, %d nodes: the same sets of nodes" % (name, len(want), nodes))
    else:
        print("%s: the sets of nodes differ" % name)
        for s in (want - got):
            print("  only in the input:", sorted(s))
        for s in (got - want):
            print("  only in the wire list:", sorted(s))
        failures += 1
    # Names that fit the column are kept as they are.
    kept = {n for n, _ in expected if 0 < len(n) <= 22 and not n.startswith(" ")}
    written_names = {n.rstrip(" ") for n, _ in written}
    missing = kept - written_names
    if missing:
        print("  names that fit but were changed:", sorted(missing)[:10])
        failures += 1
    return failures


def report_body(report):
    """The body of a brax report: between the header's hyphen line (and the
    empty line after it) and the closing line, CRs dropped."""
    text = report.decode("latin-1").replace("\r", "")
    rule = "-" * 46 + "\n\n"
    start = text.index(rule) + len(rule)
    return text[start:text.rindex("\n\nEnd of compare")]


def read_pair(path):
    """(files, status, body) of a NAME.pair: the "schematic"/"layout" names
    before its "status N" line, N, and the report body that follows."""
    with open(path, "rb") as f:
        lines = f.read().decode("latin-1").replace("\r", "").split("\n")
    files = {}
    for k, line in enumerate(lines):
        key, value = line.split(None, 1)
        if key == "status":
            return files, int(value), "\n".join(lines[k + 1:])
        files[key] = value
    raise ValueError("%s: no status line" % path)


def check_pair(tool, brax, emulator, schematic, layout, expected_path, work):
    """Runs the KiCad recipe on a schematic netlist and its board's IPC-D-356
    file; the number of faults found against NAME.pair."""
    named, want_status, want_body = read_pair(expected_path)
    accept = []
    if "accept" in named:
        accept = ["--accept", os.path.join(os.path.dirname(expected_path), named["accept"])]
    name = os.path.basename(expected_path)
    s_wrl, l_wrl, rep = (os.path.join(work, name + x) for x in (".s.wrl", ".l.wrl", ".rep"))
    for path in (s_wrl, l_wrl, rep):
        if os.path.exists(path):
            os.remove(path)
    for source, out in ((schematic, s_wrl), (layout, l_wrl)):
        run = subprocess.run(emulator + [tool, source, out], capture_output=True)
        if run.returncode != 0:
            print("%s: wrl-import %s: status %d" % (name, os.path.basename(source), run.returncode))
            return 1
    run = subprocess.run(emulator + [brax, "--ignore-renames", "--ignore-single", "--exit-code"] +
                         accept + [l_wrl, s_wrl, rep], capture_output=True)
    body = None
    if run.returncode in (0, 1) and os.path.exists(rep):
        with open(rep, "rb") as f:
            body = report_body(f.read())
    if run.returncode == want_status and body == want_body:
        print("%s: the recipe gives status %d and the expected body (%d lines)"
              % (name, want_status, want_body.count("\n")))
        return 0
    print("%s: the recipe gives status %d, expected %d" % (name, run.returncode, want_status))
    print("  body:\n" + (body if body is not None else run.stderr.decode()))
    return 1


def main():
    args = sys.argv[1:]
    brax = None
    if args[:1] == ["--brax"]:
        brax, args = args[1], args[2:]
    tool, sources, work = args[:3]
    emulator = args[3:]
    os.makedirs(work, exist_ok=True)
    failures = 0
    for name in sorted(os.listdir(sources)):
        path = os.path.join(sources, name)
        with open(path, "rb") as f:
            data = f.read()
        text = data.decode("latin-1")
        if name.endswith(".kicad.net"):
            expected = kicad_nets(text)
            # The same nets as a legacy netlist, where every name can stand in one.
            if all(n and not re.search(r"\s", n) and "-" not in "".join(
                    node.split("-", 1)[0] for node in nodes) for n, nodes in expected):
                legacy = os.path.join(work, name[:-len(".kicad.net")] + ".legacy.net")
                with open(legacy, "w") as f:
                    f.write(legacy_text(expected))
                failures += check(tool, emulator, legacy, legacy_nets(legacy_text(expected)), work)
        elif name.endswith(".legacy.net"):
            expected = legacy_nets(text)
            listed = legacy_pin_list_nets(text.replace("\r", ""))
            if listed and node_sets(listed) != node_sets(expected):
                print("%s: its pin list by nets and its components disagree" % name)
                failures += 1
        elif name.endswith((".ipc", ".d356")):
            expected = ipc_nets(text)
        elif name.endswith(".rpt"):
            expected = None
        else:
            continue
        if expected is None:
            out = os.path.join(work, name + ".wrl")
            if os.path.exists(out):
                os.remove(out)
            run = subprocess.run(emulator + [tool, path, out], capture_output=True)
            ok = run.returncode == 3 and not os.path.exists(out)
            print("%s: %s" % (name, "refused, status 3" if ok else "NOT refused: %d" % run.returncode))
            failures += not ok
            continue
        failures += check(tool, emulator, path, expected, work)
    names = set(os.listdir(sources))
    for name in sorted(names):
        if not name.endswith(".pair"):
            continue
        stem = name[:-len(".pair")]
        named = read_pair(os.path.join(sources, name))[0]
        schematic = [named["schematic"]] if "schematic" in named else [
            stem + x for x in (".kicad.net", ".legacy.net") if stem + x in names]
        layout = [named["layout"]] if "layout" in named else [
            stem + x for x in (".d356", ".ipc") if stem + x in names]
        if len(schematic) != 1 or len(layout) != 1 or brax is None:
            print("%s: needs one schematic netlist, one board file and brax" % name)
            failures += 1
            continue
        failures += check_pair(tool, brax, emulator, os.path.join(sources, schematic[0]),
                               os.path.join(sources, layout[0]), os.path.join(sources, name), work)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
