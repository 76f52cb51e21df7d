#!/bin/sh
# corvan.sh NETLIST WIRELIST [REPORT]
#
# The comparison run that Corvane4 starts, in the folder of the files:
# converts the schematic's netlist NETLIST.alt (or NETLIST.net) with fenmark
# into NETLIST-schematic.wrl, then compares the board's wire list WIRELIST.wrl
# (File1) with the converted list (File2) using brax, writing the report
# REPORT. NETLIST and WIRELIST are base names, without extension; the report
# reads as the changes that bring the layout in line with the schematic.
# Without REPORT, brax writes brax.rep.
#
# Today's formats go through wrl-import: a NETLIST.net that is no Orcad
# netlist (a KiCad netlist), or NETLIST.kicad.net where there is neither .alt
# nor .net; and, where there is no WIRELIST.wrl, the board's
# IPC-D-356 test netlist WIRELIST.d356 or WIRELIST.ipc, converted into
# WIRELIST-layout.wrl.
#
# Every failure ends with a non-zero status and a line on the error stream
# that says why; nothing is written over the netlist or either wire list.
#
# fenmark, wrl-import and brax are taken from beside this script, else from PATH.
set -u
me=corvan.sh

fail() {
  printf '%s: %s\n' "$me" "$1" >&2
  exit "${2:-1}"
}

if [ $# -lt 2 ]; then
  fail "usage: corvan.sh NETLIST WIRELIST [REPORT]  (base names of NETLIST.alt and WIRELIST.wrl)"
fi
netlist_base=$1
wirelist_base=$2

here=$(dirname -- "$0")
tool() {
  if [ -x "$here/$1" ]; then printf '%s\n' "$here/$1"; else printf '%s\n' "$1"; fi
}
fenmark=$(tool fenmark)
wrl_import=$(tool wrl-import)
brax=$(tool brax)

# A name that begins with "-" goes to the tools as ./NAME, never as an option.
arg() {
  case $1 in
    -*) printf './%s\n' "$1" ;;
    *) printf '%s\n' "$1" ;;
  esac
}

# The netlist: .alt before .net, either in lower or upper case, then a KiCad
# netlist saved as .kicad.net.
netlist=""
for ext in alt ALT net NET kicad.net; do
  candidate="$netlist_base.$ext"
  [ -f "$candidate" ] || continue
  if [ -z "$netlist" ]; then
    netlist=$candidate
  elif ! [ "$candidate" -ef "$netlist" ]; then
    printf '%s: warning: both %s and %s exist; converting %s\n' \
      "$me" "$netlist" "$candidate" "$netlist" >&2
    break
  fi
done
[ -n "$netlist" ] || fail "no netlist $netlist_base.alt or $netlist_base.net here"

# An Orcad netlist holds NETS (its section line) and no "(export", which a
# KiCad netlist begins with; the same test as corvan.bat's, which has only
# find to look with. Any other .net goes to wrl-import, which tells its format
# from its content or refuses it.
converter=$fenmark
converter_name=fenmark
case $netlist in
  *.alt | *.ALT) ;;
  *)
    if grep -q -F -e '(export' -- "$netlist" || ! grep -q -F -e 'NETS' -- "$netlist"; then
      converter=$wrl_import
      converter_name=wrl-import
    fi
    ;;
esac

wirelist=""
for ext in wrl WRL; do
  if [ -f "$wirelist_base.$ext" ]; then
    wirelist="$wirelist_base.$ext"
    break
  fi
done
# Without a wire list, the board's IPC-D-356 test netlist is converted into
# one of its own name.
board=""
if [ -z "$wirelist" ]; then
  for ext in d356 D356 ipc IPC; do
    if [ -f "$wirelist_base.$ext" ]; then
      board="$wirelist_base.$ext"
      wirelist="$wirelist_base-layout.wrl"
      break
    fi
  done
fi
[ -n "$wirelist" ] || fail "no wire list $wirelist_base.wrl or $wirelist_base.WRL here"

# The converted list has a name of its own: the board's wire list is never
# overwritten, even when both files share a base name (cpu.alt and cpu.wrl).
converted="$netlist_base-schematic.wrl"
if [ "$converted" = "$wirelist" ] || [ "$converted" -ef "$wirelist" ]; then
  converted="$netlist_base-schematic-converted.wrl"
fi

# The report must not be one of the inputs, by name or through another path
# or a link.
if [ $# -ge 3 ]; then
  report=$3
  for input in "$netlist" "$wirelist" "$converted" ${board:+"$board"}; do
    if [ "$report" = "$input" ] || [ "$report" -ef "$input" ]; then
      fail "the report $report would overwrite $input; name another report"
    fi
  done
fi

"$converter" "$(arg "$netlist")" "$(arg "$converted")"
status=$?
[ $status -eq 0 ] ||
  fail "$converter_name could not convert $netlist into $converted (status $status)" $status
if [ -n "$board" ]; then
  "$wrl_import" "$(arg "$board")" "$(arg "$wirelist")"
  status=$?
  [ $status -eq 0 ] || fail "wrl-import could not convert $board into $wirelist (status $status)" $status
fi

# brax says what went wrong on its standard output; after a failure that goes
# to the error stream, where the window collects it.
out=$(mktemp "${TMPDIR:-/tmp}/corvan.XXXXXX") || fail "cannot make a temporary file"
trap 'rm -f "$out"' EXIT
if [ $# -ge 3 ]; then
  "$brax" "$(arg "$wirelist")" "$(arg "$converted")" "$(arg "$report")" > "$out"
else
  "$brax" "$(arg "$wirelist")" "$(arg "$converted")" > "$out"
fi
status=$?
if [ $status -eq 0 ]; then
  cat "$out"
  exit 0
fi
cat "$out" >&2
fail "brax could not compare $wirelist with $converted (status $status)" $status
