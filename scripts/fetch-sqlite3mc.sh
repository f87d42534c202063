#!/usr/bin/env bash
# Fetches the SQLite3 Multiple Ciphers amalgamation (sqlite3.c, sqlite3.h)
# from the npm registry package that ships it, checks the tarball against the
# pinned sha512 integrity, and unpacks the two files into DEST.
#
#   fetch-sqlite3mc.sh DEST PACKAGE VERSION INTEGRITY
#
# DEST is a cache folder shared by every build folder: when it already holds
# both files and the integrity stamp matches, nothing is fetched. A tarball
# whose hash differs from INTEGRITY fails the build and leaves DEST untouched.
set -euo pipefail

dest=$1 package=$2 version=$3 integrity=$4

stamp="$dest/INTEGRITY"
if [ -f "$dest/sqlite3.c" ] && [ -f "$dest/sqlite3.h" ] && [ -f "$stamp" ] &&
   [ "$(cat "$stamp")" = "$integrity" ]; then
  exit 0
fi

mkdir -p "$(dirname "$dest")"
# Both presets may configure at once: one fetch at a time.
exec 9>"$dest.lock"
flock 9
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$integrity" ]; then
  exit 0
fi

work=$(mktemp -d "$(dirname "$dest")/.fetch-sqlite3mc.XXXXXX")
trap 'rm -rf "$work"' EXIT

(cd "$work" && npm pack --silent "$package@$version" >/dev/null)
tarball=$(ls "$work"/*.tgz)

algo=${integrity%%-*}
expected=${integrity#*-}
# node comes with npm, so the hash needs nothing more.
actual=$(node -e '
  const crypto = require("crypto"), fs = require("fs");
  process.stdout.write(crypto.createHash(process.argv[1]).update(fs.readFileSync(process.argv[2])).digest("base64"));
' "$algo" "$tarball")
if [ "$actual" != "$expected" ]; then
  echo "fetch-sqlite3mc: $package@$version does not match its pinned integrity" >&2
  echo "  expected $integrity" >&2
  echo "  got      $algo-$actual" >&2
  exit 1
fi

tar -xzf "$tarball" -C "$work" package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h
mkdir -p "$work/out"
mv "$work/package/deps/sqlite3/sqlite3.c" "$work/package/deps/sqlite3/sqlite3.h" "$work/out/"
echo "$integrity" > "$work/out/INTEGRITY"
rm -rf "$dest"
mv "$work/out" "$dest"
