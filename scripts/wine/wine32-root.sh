#!/usr/bin/env bash
# The private 32-bit Wine root with which the Wine suite runs real 32-bit
# programs (KESTRHOST32.EXE, a 32-bit typing target) on a machine that has
# only the 64-bit Wine and a kernel refusing 32-bit code. Nothing of the
# system changes: no architecture is added, no package is installed.
#
#   wine32-root.sh prepare   builds the root when missing or stale (quiet and
#                            fast, with no network use, when it is ready)
#   wine32-root.sh check     exit 0 when ready; otherwise says why
#   wine32-root.sh dir       prints the root's folder
#
# The folder: $KESTROVA_WINE32_ROOT, else ~/.cache/kestrova/wine32-root (it
# outlives `make clean`). In it:
#   apt/     a private apt: its own sources (i386 and amd64), lists, an empty
#            status file and archive cache, so the download resolves every
#            i386 dependency as on a bare system
#   root/    Debian's wine32 and libwine (the version of the system's wine64)
#            and their i386 dependencies, unpacked with dpkg -x, plus
#            qemu-i386-static taken from qemu-user-static (unpacked only, so
#            no binfmt handler is registered)
#   loader/  lib/wine/wine64: a copy of the system's 64-bit loader. Wine
#            starts a program of the other bitness with the loader beside its
#            own (wine64 -> wine), so a 64-bit program started with this copy
#            starts 32-bit programs through lib/wine/wine, a script running
#            the 32-bit loader under qemu-i386-static. Its neighbours are
#            links to the system's 64-bit libraries and shared data. The
#            32-bit loader's neighbour root/usr/lib/wine/wine64 runs the copy,
#            so 32-bit programs start 64-bit ones.
#   stamp    the wine and package versions the root was built from
set -euo pipefail

dir=${KESTROVA_WINE32_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrova/wine32-root}
system_loader=/usr/lib/wine/wine64
# wine32's recommended X libraries that winex11.drv loads when present.
x_libraries=(libxrender1 libxrandr2 libxi6 libxcursor1 libxfixes3 libxcomposite1 libxinerama1 libxxf86vm1)

say() { echo "wine32-root: $*" >&2; }

wine_version() { dpkg-query -W -f='${Version}' wine64 2>/dev/null; }

# The first line of the stamp names the system's Wine the root matches.
is_ready() {
  local version
  version=$(wine_version) || return 1
  [ -f "$dir/stamp" ] && [ "$(head -n 1 "$dir/stamp")" = "wine64 $version" ] &&
    [ -x "$dir/root/usr/bin/qemu-i386-static" ] && [ -x "$dir/loader/lib/wine/wine" ] &&
    [ -x "$dir/root/usr/lib/wine/wine64" ] &&
    cmp -s "$system_loader" "$dir/loader/lib/wine/wine64"
}

why_not_ready() {
  if ! wine_version >/dev/null; then echo "the system's wine64 is not installed"; return; fi
  if [ ! -f "$dir/stamp" ]; then echo "no 32-bit Wine root at $dir"; return; fi
  echo "the 32-bit Wine root at $dir does not match the system's Wine $(wine_version)"
}

write_apt_config() {
  local apt=$1 codename mirror
  codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
  mirror=${KESTROVA_DEBIAN_MIRROR:-http://deb.debian.org}
  mkdir -p "$apt/lists/partial" "$apt/archives/partial" "$apt/parts" "$apt/preferences.d"
  : >"$apt/status"
  cat >"$apt/sources.list" <<SOURCES
deb [arch=i386,amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror/debian $codename main
deb [arch=i386,amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror/debian $codename-updates main
deb [arch=i386,amd64 signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror/debian-security $codename-security main
SOURCES
  # The system's apt.conf.d is read before this file: its hooks that clean
  # or refresh the system's own caches are cleared here.
  cat >"$apt/apt.conf" <<CONF
APT::Architecture "i386";
APT::Architectures { "i386"; "amd64"; };
APT::Install-Recommends "false";
APT::Sandbox::User "root";
Debug::NoLocking "true";
Dir::State "$apt";
Dir::State::Lists "$apt/lists";
Dir::State::status "$apt/status";
Dir::Cache "$apt";
Dir::Cache::Archives "$apt/archives";
Dir::Cache::pkgcache "";
Dir::Cache::srcpkgcache "";
Dir::Etc::SourceList "$apt/sources.list";
Dir::Etc::SourceParts "$apt/parts";
Dir::Etc::Preferences "$apt/preferences";
Dir::Etc::PreferencesParts "$apt/preferences.d";
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
#clear DPkg::Post-Invoke;
#clear DPkg::Pre-Invoke;
CONF
}

# Downloads wine32, libwine and their i386 dependencies, and
# qemu-user-static, into the private archive cache (emptied first).
download() {
  local apt=$1 version=$2
  rm -f "$apt/archives/"*.deb
  APT_CONFIG="$apt/apt.conf" apt-get -qq update
  APT_CONFIG="$apt/apt.conf" apt-get -qq -y --download-only install \
    "wine32=$version" "libwine=$version" "${x_libraries[@]}" qemu-user-static:amd64 >/dev/null
}

# Unpacks every i386 package, qemu-i386-static alone from the qemu package,
# and makes zlib1.dll a Wine builtin as libwine's install script does.
unpack() {
  local apt=$1 root=$2 deb
  mkdir -p "$root"
  for deb in "$apt/archives/"*.deb; do
    case $(basename "$deb") in
      qemu-user-static_*)
        dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$root" ./usr/bin/qemu-i386-static ;;
      *) dpkg -x "$deb" "$root" ;;
    esac
  done
  rm -rf "$root/usr/share/doc" "$root/usr/share/man" "$root/usr/share/locale"
  local zlib=$root/usr/i686-w64-mingw32/lib/zlib1.dll
  local builtin=$root/usr/lib/i386-linux-gnu/wine/i386-windows/zlib1.dll
  { head -c 64 "$zlib"; printf 'Wine builtin DLL'; head -c 16 /dev/zero; tail -c +97 "$zlib"; } >"$builtin"
}

# The 64-bit loader's copy and the 32-bit loader script beside it.
make_loader() {
  local loader=$1 root=$2
  mkdir -p "$loader/lib/wine" "$loader/lib/x86_64-linux-gnu" "$loader/share"
  cp "$system_loader" "$loader/lib/wine/wine64"
  ln -sfn /usr/lib/x86_64-linux-gnu/wine "$loader/lib/x86_64-linux-gnu/wine"
  ln -sfn /usr/share/wine "$loader/share/wine"
  cat >"$loader/lib/wine/wine" <<SCRIPT
#!/bin/sh
# Wine's 32-bit loader under qemu-i386-static. The loader's self re-exec is
# refused by the kernel (32-bit code): WINELOADERNOEXEC skips it.
export WINELOADERNOEXEC=1
export LD_LIBRARY_PATH="$root/usr/lib/i386-linux-gnu:$root/lib/i386-linux-gnu"
exec "$root/usr/bin/qemu-i386-static" -L "$root" "$root/usr/lib/wine/wine" "\$@"
SCRIPT
  # A 32-bit program starts a 64-bit one (such as the desktop's explorer)
  # with the loader beside its own: the 64-bit copy, started natively.
  printf '#!/bin/sh\nexec "%s" "$@"\n' "$loader/lib/wine/wine64" >"$root/usr/lib/wine/wine64"
  chmod +x "$loader/lib/wine/wine" "$root/usr/lib/wine/wine64"
}

write_stamp() {
  local apt=$1 stamp=$2 deb
  echo "wine64 $(wine_version)" >"$stamp"
  for deb in "$apt/archives/"*.deb; do
    dpkg-deb -W --showformat='${Package} ${Version} ${Architecture}\n' "$deb" >>"$stamp"
  done
}

prepare() {
  is_ready && return 0
  local version
  version=$(wine_version) || { say "the system's wine64 is not installed"; return 1; }
  command -v dpkg-deb >/dev/null || { say "dpkg-deb is missing"; return 1; }
  mkdir -p "$dir"
  exec 9>"$dir/.lock"
  flock 9
  is_ready && return 0
  say "preparing the 32-bit Wine root for Wine $version in $dir"
  local started=$SECONDS
  write_apt_config "$dir/apt"
  download "$dir/apt" "$version" || { say "download failed (no network?)"; return 1; }
  rm -rf "$dir/root.new" "$dir/root" "$dir/loader" "$dir/stamp"
  unpack "$dir/apt" "$dir/root.new"
  mv "$dir/root.new" "$dir/root"
  make_loader "$dir/loader" "$dir/root"
  write_stamp "$dir/apt" "$dir/stamp.new"
  rm -f "$dir/apt/archives/"*.deb
  mv "$dir/stamp.new" "$dir/stamp"
  say "ready in $((SECONDS - started)) s"
}

case "${1:-}" in
  prepare) prepare ;;
  check) is_ready || { why_not_ready >&2; exit 1; } ;;
  dir) echo "$dir" ;;
  *) echo "usage: wine32-root.sh prepare|check|dir" >&2; exit 2 ;;
esac
