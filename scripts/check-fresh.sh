#!/usr/bin/env bash
# Tells whether `make test` would run here as on a fresh Debian 12 machine:
# lists what the build and the suites would read outside the repository, the
# build folder and the paths scripts/install-deps.sh prepares, and fails when
# this machine holds such a leftover of earlier work.
#
#   scripts/check-fresh.sh             the checks below; exit 1 on a leftover
#   scripts/check-fresh.sh --clone     then `CI=true bash .ci/run` in a clean
#                                      clone of HEAD (in a temporary folder,
#                                      removed afterwards when it passed)
#
# Leftovers looked for:
#   - a 32-bit Wine loader or 32-bit Wine modules in the system's Wine folders
#     (Debian's wine64 alone has none: a 32-bit program then cannot start);
#   - an i386 handler in binfmt_misc, or i386 added as a dpkg architecture;
#   - a command the build or the suites run that comes from a package which
#     install-deps.sh neither installs nor pulls in, and which is not part of
#     the base system;
#   - environment variables that point Wine or the suite elsewhere;
#   - Wine servers or virtual displays still running from an earlier run.
set -uo pipefail
cd "$(dirname "$0")/.."
found=0
say() { echo "check-fresh: $*"; }
leftover() { say "LEFTOVER: $*"; found=$((found + 1)); }

# --- 32-bit Wine in the system ---------------------------------------------------
for path in /usr/lib/wine/wine /usr/lib/i386-linux-gnu/wine /usr/lib/wine/i386-windows \
            /usr/lib/wine/i386-unix /usr/bin/wine32 /usr/lib/wine/wine32; do
  [ -e "$path" ] && leftover "$path exists: 32-bit programs could start under the system's Wine"
done
if [ -d /proc/sys/fs/binfmt_misc ]; then
  for entry in /proc/sys/fs/binfmt_misc/*; do
    case "$(basename "$entry")" in register|status) continue ;; esac
    # The ELF header of an i386 program: class 1, machine 3.
    if grep -q 'magic 7f454c4601010100000000000000000002000300' "$entry" 2>/dev/null ||
       [[ "$(basename "$entry")" == *i386* ]]; then
      leftover "binfmt handler $(basename "$entry") runs i386 programs"
    fi
  done
fi
if dpkg --print-foreign-architectures 2>/dev/null | grep -qx i386; then
  leftover "dpkg has the i386 architecture added"
fi

# --- commands and the packages they come from ---------------------------------------
# The packages install-deps.sh names, and every package they depend on.
mapfile -t listed < <(sed -n '/^packages=(/,/^)/p' scripts/install-deps.sh | sed 's/#.*//' |
                      tr ' ' '\n' | grep -E '^[a-z0-9][a-z0-9.+-]+$')
closure=$(python3 - "${listed[@]}" <<'PY'
import subprocess, sys
out = subprocess.run(["dpkg-query", "-W", "-f=${Package}\t${Status}\t${Provides}\t${Depends}, ${Pre-Depends}\n"],
                     capture_output=True, text=True).stdout
installed, provides, depends = set(), {}, {}
for line in out.splitlines():
    name, status, prov, deps = (line.split("\t") + ["", "", ""])[:4]
    if not status.endswith("installed") or "not-installed" in status:
        continue
    installed.add(name)
    depends[name] = deps
    for p in prov.split(","):
        p = p.strip().split(" ")[0].split(":")[0]
        if p:
            provides.setdefault(p, []).append(name)
def resolve(alternatives):
    for alt in alternatives.split("|"):
        n = alt.strip().split(" ")[0].split(":")[0]
        if n in installed:
            return [n]
        if n in provides:
            return provides[n]
    return []
seen, todo = set(), [n for n in sys.argv[1:] if n in installed]
while todo:
    n = todo.pop()
    if n in seen:
        continue
    seen.add(n)
    for group in depends.get(n, "").split(","):
        if group.strip():
            todo.extend(resolve(group))
print("\n".join(sorted(seen)))
PY
)
commands=(cmake ninja g++ make pkg-config x86_64-w64-mingw32-g++ i686-w64-mingw32-g++
          x86_64-w64-mingw32-objdump makensis npm node python3 xz tar dpkg-deb
          wine wineserver Xvfb xdpyinfo import convert compare strace pgrep awk cmp timeout
          md5sum find flock clang)
# Each command as the system has it (a stand-in earlier in PATH, such as a
# Python of the user's or a wrapper in /usr/local/bin, is the machine's own
# and forwards to these, or is not used: the build asks for Debian's Python).
package_of() {
  local path=$1 pkg
  pkg=$(dpkg -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1)
  # Debian 12 merged /bin into /usr/bin; dpkg knows some files by the old name.
  [ -z "$pkg" ] && [[ "$path" == /usr/* ]] && pkg=$(dpkg -S "${path#/usr}" 2>/dev/null | head -n 1 | cut -d: -f1)
  echo "$pkg"
}
for c in "${commands[@]}"; do
  # Node.js and npm come with machines of this kind (from Debian or not);
  # install-deps.sh installs Debian's only when there are none.
  case "$c" in npm|node) continue ;; esac
  path=""
  for d in /usr/bin /usr/sbin /bin; do [ -x "$d/$c" ] && { path="$d/$c"; break; }; done
  [ -n "$path" ] || path=$(command -v "$c") || continue
  pkg=$(package_of "$path")
  [ -z "$pkg" ] && pkg=$(package_of "$(readlink -f "$path")")
  if [ -z "$pkg" ]; then
    leftover "$c ($path) belongs to no package: put there by hand"
    continue
  fi
  grep -qxF "$pkg" <<<"$closure" && continue
  priority=$(dpkg-query -W -f='${Priority} ${Essential}' "$pkg" 2>/dev/null)
  case "$priority" in required*|important*|*yes) continue ;; esac
  leftover "$c comes from $pkg, which install-deps.sh neither installs nor pulls in"
done

# --- environment ---------------------------------------------------------------------
for v in WINELOADER WINESERVER WINEPREFIX WINEARCH WINEDLLPATH KESTROVA_WINE32_ROOT KESTROVA_DEBIAN_MIRROR; do
  [ -n "${!v:-}" ] && leftover "$v is set (${!v}): the suite would use it"
done

# --- processes of an earlier run -----------------------------------------------------
left=$(pgrep -a -x 'wineserver|wineserver64|Xvfb' 2>/dev/null)
[ -n "$left" ] && leftover "still running from an earlier run: $(echo "$left" | tr '\n' ';')"

# --- what the install script prepares (its own paths: reported, not leftovers) -------
if bash scripts/wine/wine32-root.sh check >/dev/null 2>&1; then
  say "the private 32-bit Wine root is ready in $(bash scripts/wine/wine32-root.sh dir) (install-deps.sh's own)"
else
  say "no private 32-bit Wine root yet: install-deps.sh makes it"
fi

if [ "$found" -gt 0 ]; then
  say "$found leftover(s): this machine is not like a fresh one"
  exit 1
fi
say "nothing outside the repository, the build folder and install-deps.sh's paths"

if [ "${1:-}" == "--clone" ]; then
  work=$(mktemp -d /tmp/kestrova-fresh.XXXXXX)
  git clone -q . "$work/kestrova" || exit 1
  [ -d ../shared ] && cp -r ../shared "$work/shared"
  say "CI=true bash .ci/run in a clean clone: $work/kestrova"
  if (cd "$work/kestrova" && CI=true bash .ci/run); then
    rm -rf "$work"
    say "the clean clone passed"
  else
    say "the clean clone failed; kept in $work"
    exit 1
  fi
fi
