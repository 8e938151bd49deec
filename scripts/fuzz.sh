#!/usr/bin/env bash
# Builds one fuzz target with clang, libFuzzer, ASan and UBSan in its own build folder and runs
# it for a bounded time, starting from (a copy of) its seed corpus.
#   scripts/fuzz.sh <target> [seconds]      e.g. scripts/fuzz.sh update_package_index 60
#   scripts/fuzz.sh --list
#   scripts/fuzz.sh --all [seconds]          every target in turn (default 10 seconds each)
# New inputs libFuzzer finds go to build-fuzz/corpus/<target>/; crashes to build-fuzz/crashes/.
set -euo pipefail
cd "$(dirname "$0")/.."

targets() { ls fuzz/*_fuzz.cpp | sed 's|fuzz/||; s|_fuzz\.cpp$||'; }

if [ $# -lt 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  echo "usage: scripts/fuzz.sh <target> [seconds]   (default 30 seconds)"
  echo "       scripts/fuzz.sh --all [seconds]        (every target, default 10 seconds each)"
  echo "targets:"; targets | sed 's/^/  /'
  exit 0
fi
if [ "$1" = "--list" ]; then targets; exit 0; fi
if [ "$1" = "--all" ]; then
  failed=()
  for t in $(targets); do "$0" "$t" "${2:-10}" >"${TMPDIR:-/tmp}/fuzz-$t.log" 2>&1 || failed+=("$t"); done
  if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz.sh: found something or failed to build: ${failed[*]} (logs in ${TMPDIR:-/tmp}/fuzz-TARGET.log)" >&2
    exit 1
  fi
  echo "fuzz.sh: every target built and ran ${2:-10} s without a finding"
  exit 0
fi

target="$1"
seconds="${2:-30}"
if [ ! -f "fuzz/${target}_fuzz.cpp" ]; then
  echo "fuzz.sh: no fuzz target '$target' (fuzz/${target}_fuzz.cpp); known targets:" >&2
  targets | sed 's/^/  /' >&2
  exit 2
fi
case "$seconds" in ''|*[!0-9]*) echo "fuzz.sh: seconds must be a whole number, not '$seconds'" >&2; exit 2;; esac

build="${FUZZ_BUILD_DIR:-build-fuzz}"
# clang 14 cannot emit coverage for coroutines under the "function" check of UBSan ("Cannot
# represent a difference across sections"), so that one check is left out.
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer"
flags="$flags -fno-sanitize-recover=undefined"
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DCORVANE_LIBFUZZER=ON -DCORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target "fuzz_${target}" --parallel "${FUZZ_JOBS:-6}"

corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
mkdir -p "$corpus" "$crashes"
cp -n "fuzz/corpus/$target"/* "$corpus"/ 2>/dev/null || true
echo "fuzz.sh: running $target for $seconds s (corpus $corpus)"
"$build/fuzz/fuzz_${target}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$crashes/" "$corpus"
