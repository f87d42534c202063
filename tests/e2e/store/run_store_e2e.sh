#!/usr/bin/env bash
# Provisions a demo installation inside the session prefix (in a folder of its
# own, so other steps keep their files) and runs the store's Windows check.
#   run_store_e2e.sh STORE_E2E_EXE REPO_DIR
set -euo pipefail
exe=$1; repo=$2
root="$WINEPREFIX/drive_c/store-e2e"
rm -rf "$root"
mkdir -p "$root/drive_c/windows"
trap 'rm -rf "$root"; rm -f "$WINEPREFIX/drive_c/Kestr.Amd"' EXIT
bash "$repo/scripts/provision.sh" "$root" --demo --default "Symbol Demo" --dll /nonexistent
cp "$exe" "$root/store_e2e.exe"
cd "$root"
timeout 240 wine ./store_e2e.exe run 'C:\store-e2e\drive_c\Program Files\Kestrova' 'C:\store-e2e\drive_c\windows'
