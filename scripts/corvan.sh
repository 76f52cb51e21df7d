#!/bin/sh
# corvan.sh NETLIST WIRELIST REPORT
#
# The comparison run that Corvane4 starts, in the folder of the files:
# converts the schematic's netlist NETLIST.alt (or NETLIST.net) with fenmark,
# then compares the board's wire list WIRELIST.wrl (File1) with the converted
# list (File2) using brax, writing the report REPORT. NETLIST and WIRELIST
# are base names, without extension; the report reads as the changes that
# bring the layout in line with the schematic. Without REPORT, brax writes
# brax.rep.
#
# fenmark and brax are taken from beside this script, else from PATH.
set -u

if [ $# -lt 2 ]; then
  echo "usage: corvan.sh NETLIST WIRELIST [REPORT]  (base names of NETLIST.alt and WIRELIST.wrl)" >&2
  exit 1
fi
netlist_base=$1
wirelist_base=$2

here=$(dirname -- "$0")
tool() {
  if [ -x "$here/$1" ]; then printf '%s\n' "$here/$1"; else printf '%s\n' "$1"; fi
}
fenmark=$(tool fenmark)
brax=$(tool brax)

netlist=""
for ext in alt net ALT NET; do
  if [ -f "$netlist_base.$ext" ]; then
    netlist="$netlist_base.$ext"
    break
  fi
done
if [ -z "$netlist" ]; then
  echo "corvan.sh: no netlist $netlist_base.alt or $netlist_base.net here" >&2
  exit 1
fi

# The converted list has a name of its own: the board's wire list is never
# overwritten, even when both files share a base name (cpu.alt and cpu.wrl).
converted="$netlist_base-netlist.wrl"
if [ "$converted" = "$wirelist_base.wrl" ]; then
  converted="$netlist_base-netlist-converted.wrl"
fi

"$fenmark" "$netlist" "$converted" || exit $?
if [ $# -ge 3 ]; then
  "$brax" "$wirelist_base.wrl" "$converted" "$3"
else
  "$brax" "$wirelist_base.wrl" "$converted"
fi
