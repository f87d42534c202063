#!/usr/bin/env bash
# Lays down an installed copy of Kestrova in a Wine prefix:
#   drive_c/Program Files/Kestrova/KESTR.AMD  layout database, keyed with the
#                                             default password, both tables
#   drive_c/windows/RVX.KBL                   compiled layout file, 539 bytes
#   drive_c/windows/KESTR.DLL                 hook library, when it was built
#   drive_c/windows/KESTR32.DLL               32-bit hook library and
#   drive_c/Program Files/Kestrova/KESTRHOST32.EXE  its host, when built
#   drive_c/Program Files/Kestrova/KESTROVA.EXE  with --exe PATH
#   drive_c/Program Files/Kestrova/Symbol Demo.kestrova  the sample layout file
#
#   provision.sh PREFIX_DIR [--empty|--demo] [--default NAME] [--data-folder] [--dll PATH]
#                [--exe PATH] [--tool PATH] [--dll32 PATH] [--host32 PATH]
#
# --data-folder puts KESTR.AMD where the setup puts it, in the machine's data
# folder drive_c/ProgramData/Kestrova, instead of beside the program (the
# layout of earlier versions, which most Wine checks still start from).
# The 32-bit side (the win32 preset's build) is laid down when both files
# exist; --dll32 /nonexistent leaves it out, as on a copy without it.
# --empty (the default) leaves both tables empty; --demo adds the sample
# layouts "Tamil Phonetic" (for the sample font "Kestrova Tamil") and "Symbol
# Demo", makes the first, or the one named with --default, the default and
# compiles it into RVX.KBL. Existing files of an earlier provisioning are
# replaced. The sample font itself is installed by scripts/wine/install-font.sh.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage() {
  echo "usage: provision.sh PREFIX_DIR [--empty|--demo] [--default NAME] [--data-folder]" \
       "[--dll PATH] [--exe PATH] [--tool PATH]" \
       "[--dll32 PATH] [--host32 PATH]" >&2
  exit 2
}

[ $# -ge 1 ] || usage
prefix=$1
shift
flavour=--empty
dll="$repo/build/win64/bin/KESTR.DLL"
exe=""
tool=""
dll32="$repo/build/win32/bin/KESTR32.DLL"
host32="$repo/build/win32/bin/KESTRHOST32.EXE"
datadir=""
default_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --empty|--demo) flavour=$1 ;;
    --default) [ $# -ge 2 ] || usage; default_args=(--default "$2"); shift ;;
    --data-folder) datadir="$prefix/drive_c/ProgramData/Kestrova" ;;
    --dll) [ $# -ge 2 ] || usage; dll=$2; shift ;;
    --exe) [ $# -ge 2 ] || usage; exe=$2; shift ;;
    --tool) [ $# -ge 2 ] || usage; tool=$2; shift ;;
    --dll32) [ $# -ge 2 ] || usage; dll32=$2; shift ;;
    --host32) [ $# -ge 2 ] || usage; host32=$2; shift ;;
    *) usage ;;
  esac
  shift
done

if [ -z "$tool" ]; then
  for candidate in "$repo/build/native/tools/provision/kestrova-provision" \
                   "$repo"/build/*/tools/provision/kestrova-provision; do
    if [ -x "$candidate" ]; then tool=$candidate; break; fi
  done
fi
if [ -z "$tool" ] || [ ! -x "$tool" ]; then
  echo "provision.sh: kestrova-provision not found; build the native preset first" \
       "(cmake --build build/native --target kestrova-provision)" >&2
  exit 1
fi

windir="$prefix/drive_c/windows"
progdir="$prefix/drive_c/Program Files/Kestrova"
if [ ! -d "$windir" ]; then
  echo "provision.sh: $prefix is not a Wine prefix (no drive_c/windows)" >&2
  exit 1
fi
mkdir -p "$progdir"
datadir=${datadir:-$progdir}
mkdir -p "$datadir"

"$tool" --database "$datadir/KESTR.AMD" --compiled "$windir/RVX.KBL" "$flavour" \
  ${default_args[@]+"${default_args[@]}"} --force

if [ -f "$dll" ]; then
  cp -f "$dll" "$windir/KESTR.DLL"
else
  echo "provision.sh: no hook library at $dll; KESTR.DLL not installed" >&2
fi
if [ -n "$exe" ]; then
  cp -f "$exe" "$progdir/KESTROVA.EXE"
fi
if [ -f "$dll32" ] && [ -f "$host32" ]; then
  cp -f "$dll32" "$windir/KESTR32.DLL"
  cp -f "$host32" "$progdir/KESTRHOST32.EXE"
fi
# The sample layout as a layout file, an example of the format.
cp -f "$repo/resources/Symbol Demo.kestrova" "$progdir/Symbol Demo.kestrova"
echo "provision.sh: installed ${flavour#--} copy in $prefix"
