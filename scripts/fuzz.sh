#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for a bounded time (FUZZ_SECONDS,
# default 60 each), with a corpus kept under build/fuzz/corpus and the seeds
# of fuzz/seeds/<target> when there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
for target in build/fuzz/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
  echo "== $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -max_len=70000 -print_final_stats=1 "$corpus" "${seeds[@]}"
done
