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
# WIRELIST-layout.wrl. A WIRELIST-layout.wrl that this script made is made
# again whenever its board file is newer, whichever of the two is named.
#
# NETLIST.corvan, when it exists, holds options for brax, one a line (blank
# lines and lines that begin with # are skipped): an option and, after a
# blank, its value. A relative file name given to --accept or --json is
# taken from the settings file's folder. The line --html is this script's:
# brax also writes its JSON document REPORT-without-extension.json, and
# wrl-view makes the page REPORT-without-extension.html from it. Options
# that would break the run (-q, --json -, a file name, --help) are refused.
#
# Every failure ends with a non-zero status and a line on the error stream
# that says why; nothing is written over the netlist or either wire list.
# The messages are corvan.bat's, word for word.
#
# fenmark, wrl-import, brax and wrl-view are taken from beside this script,
# else from PATH.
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
report=""
[ $# -lt 3 ] || report=$3

here=$(dirname -- "$0")
tool() {
  if [ -x "$here/$1" ]; then printf '%s\n' "$here/$1"; else printf '%s\n' "$1"; fi
}
fenmark=$(tool fenmark)
wrl_import=$(tool wrl-import)
brax=$(tool brax)
wrl_view=$(tool wrl-view)

# A name that begins with "-" goes to the tools as ./NAME, never as an option.
arg() {
  case $1 in
    -*) printf './%s\n' "$1" ;;
    *) printf '%s\n' "$1" ;;
  esac
}

# "a", "b", "c": the names of a message, each in double quotes.
quoted_list() {
  list=""
  for name in "$@"; do list="$list${list:+, }\"$name\""; done
  printf '%s\n' "$list"
}

# The netlist: .alt before .net, in lower or upper case, then a KiCad
# netlist saved as .kicad.net.
netlist=""
for ext in alt ALT net NET kicad.net KICAD.NET; do
  candidate="$netlist_base.$ext"
  [ -f "$candidate" ] || continue
  if [ -z "$netlist" ]; then
    netlist=$candidate
  elif ! [ "$candidate" -ef "$netlist" ]; then
    printf '%s: warning: both "%s" and "%s" exist; converting "%s"\n' \
      "$me" "$netlist" "$candidate" "$netlist" >&2
    break
  fi
done
[ -n "$netlist" ] || fail "no netlist in \"$(pwd)\": tried $(quoted_list "$netlist_base.alt" \
  "$netlist_base.ALT" "$netlist_base.net" "$netlist_base.NET" "$netlist_base.kicad.net" \
  "$netlist_base.KICAD.NET")"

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

# The board's IPC-D-356 test netlist of a base name, if there is one.
board_of() {
  for ext in d356 D356 ipc IPC; do
    if [ -f "$1.$ext" ]; then
      printf '%s\n' "$1.$ext"
      return
    fi
  done
}

wirelist=""
for ext in wrl WRL; do
  if [ -f "$wirelist_base.$ext" ]; then
    wirelist="$wirelist_base.$ext"
    break
  fi
done
board=""       # the board file converted in this run
made_from=""   # the board file that the layout side comes from
if [ -z "$wirelist" ]; then
  # Without a wire list, the board's IPC-D-356 test netlist is converted into
  # one of its own name.
  board=$(board_of "$wirelist_base")
  made_from=$board
  [ -z "$board" ] || wirelist="$wirelist_base-layout.wrl"
else
  # A list that this script made from a board file (its name and wrl-import's
  # header for that format say so) is never compared older than the board.
  case $wirelist_base in
    *-layout)
      source=$(board_of "${wirelist_base%-layout}")
      if [ -n "$source" ] &&
        head -n 1 -- "$wirelist" | grep -q '^% Wrl-import converter   IPC-D-356 '; then
        made_from=$source
        if [ "$source" -nt "$wirelist" ]; then
          printf '%s: "%s" is older than "%s"; making it again\n' "$me" "$wirelist" "$source" >&2
          board=$source
        fi
      fi
      ;;
  esac
fi
[ -n "$wirelist" ] || fail "no wire list in \"$(pwd)\": tried $(quoted_list "$wirelist_base.wrl" \
  "$wirelist_base.WRL" "$wirelist_base.d356" "$wirelist_base.D356" "$wirelist_base.ipc" \
  "$wirelist_base.IPC")"

# The converted list has a name of its own: the board's wire list is never
# overwritten, even when both files share a base name (cpu.alt and cpu.wrl).
converted="$netlist_base-schematic.wrl"
if [ "$converted" = "$wirelist" ] || [ "$converted" -ef "$wirelist" ]; then
  converted="$netlist_base-schematic-converted.wrl"
fi

# The board's settings: options for brax, checked before anything runs.
settings="$netlist_base.corvan"
settings_dir=$(dirname -- "$netlist_base")
html=""
json=""
accept=""
from_settings() {  # a relative file name of a settings line, from the settings' folder
  case $1 in
    /*) printf '%s\n' "$1" ;;
    *) if [ "$settings_dir" = . ]; then printf '%s\n' "$1"; else printf '%s/%s\n' "$settings_dir" "$1"; fi ;;
  esac
}
refuse() {
  fail "\"$settings\": \"$option${value:+ $value}\" cannot be passed to brax: $1"
}
set --
if [ -f "$settings" ]; then
  cr=$(printf '\r')
  blanks=$(printf ' \t')
  while IFS= read -r line || [ -n "$line" ]; do
    line=${line%"$cr"}
    line=${line#"${line%%[!"$blanks"]*}"}
    line=${line%"${line##*[!"$blanks"]}"}
    case $line in '' | '#'*) continue ;; esac
    option=${line%%["$blanks"]*}
    value=${line#"$option"}
    value=${value#"${value%%[!"$blanks"]*}"}
    case $option in
      --html)
        [ -z "$value" ] || refuse "--html takes no value"
        html=yes
        continue
        ;;
      -q | --quiet) refuse "the run's console text would be lost" ;;
      --exit-code) refuse "a difference would end the run as a failure" ;;
      --help | --version) refuse "brax would compare nothing" ;;
      --json | --accept | --anonymous)
        [ -n "$value" ] || refuse "$option needs a value on its line"
        case $option in
          --json)
            [ "$value" != - ] || refuse "the document would go to the console"
            value=$(from_settings "$value")
            json=$value
            ;;
          --accept)
            value=$(from_settings "$value")
            accept=$value
            ;;
        esac
        ;;
      -?*) [ -z "$value" ] || refuse "a value after $option would be read as a file name" ;;
      *) refuse "the script names the files itself" ;;
    esac
    set -- "$@" "$option"
    [ -z "$value" ] || set -- "$@" "$value"
  done < "$settings"
fi

# With --html, brax's JSON document and the page take the report's name with
# their own extensions (brax.rep without a report name).
page=""
if [ -n "$html" ]; then
  stem=${report:-brax.rep}
  case ${stem##*/} in *.*) stem=${stem%.*} ;; esac
  if [ -z "$json" ]; then
    json="$stem.json"
    set -- "$@" --json "$json"
  fi
  page="$stem.html"
fi

# No output may be one of the inputs, by name or through another path or a
# link.
for output in ${report:+"$report"} ${page:+"$json"} ${page:+"$page"}; do
  for input in "$netlist" "$wirelist" "$converted" ${board:+"$board"} \
    ${accept:+"$accept"} "$settings"; do
    if [ "$output" = "$input" ] || [ "$output" -ef "$input" ]; then
      if [ "$output" = "$report" ]; then
        fail "the report \"$report\" would overwrite \"$input\"; name another report"
      fi
      fail "\"$output\" (of --html) would overwrite \"$input\"; name another report"
    fi
  done
done

"$converter" "$(arg "$netlist")" "$(arg "$converted")"
status=$?
[ $status -eq 0 ] ||
  fail "$converter_name could not convert \"$netlist\" into \"$converted\" (status $status)" $status
if [ -n "$board" ]; then
  "$wrl_import" "$(arg "$board")" "$(arg "$wirelist")"
  status=$?
  [ $status -eq 0 ] ||
    fail "wrl-import could not convert \"$board\" into \"$wirelist\" (status $status)" $status
fi

# brax says what went wrong on its standard output; after a failure that goes
# to the error stream, where the window collects it.
out=$(mktemp "${TMPDIR:-/tmp}/corvan.XXXXXX") || fail "cannot make a temporary file"
trap 'rm -f "$out"' EXIT
if [ -n "$report" ]; then
  "$brax" "$@" "$(arg "$wirelist")" "$(arg "$converted")" "$(arg "$report")" > "$out"
else
  "$brax" "$@" "$(arg "$wirelist")" "$(arg "$converted")" > "$out"
fi
status=$?
if [ $status -ne 0 ]; then
  cat "$out" >&2
  fail "brax could not compare \"$wirelist\" with \"$converted\" (status $status)" $status
fi
cat "$out"
if [ -n "$page" ]; then
  # The page draws the board when the layout side came from a board file.
  set -- "$(arg "$json")"
  [ -z "$made_from" ] || set -- "$@" --board "$(arg "$made_from")"
  "$wrl_view" "$@" -o "$(arg "$page")"
  view_status=$?
  [ $view_status -eq 0 ] ||
    fail "wrl-view could not make \"$page\" from \"$json\" (status $view_status)" $view_status
fi
exit $status
