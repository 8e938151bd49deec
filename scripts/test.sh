#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test. Exits non-zero on any failure.
#   scripts/test.sh [ctest arguments...]      e.g. scripts/test.sh -R Routine
# BUILD_DIR (default: build) and BUILD_TYPE (default: RelWithDebInfo) may be set. Stops at once,
# naming the folder, when the build folder or TMPDIR lacks the space a build and test run needs.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
# Free space first, so that a full disk stops the run here, naming the folder, rather than
# midway with compiler errors. Measured: a clean build fills 3.3 GiB of the build folder (an
# existing one needs only what it lacks); the compiler's temp files (about 30 MiB a job) and the
# tests' temp folders (about 250 MiB at the peak of a parallel run) go to TMPDIR. With a margin:
# 4 GiB for the build folder, at least 512 MiB, and 1 GiB for TMPDIR, added up on one file system.
tmp="${TMPDIR:-/tmp}"
build_mib=4096
[ -d "$build" ] && build_mib=$((build_mib - $(du -sm "$build" | cut -f1)))
[ "$build_mib" -ge 512 ] || build_mib=512
fs_of() { local d="$1"; while [ ! -e "$d" ]; do d="$(dirname "$d")"; done; stat -c %d "$d"; }
if [ "$(fs_of "$build")" = "$(fs_of "$tmp")" ]; then
  scripts/check-space.sh "$build" $((build_mib + 1024)) "scripts/test.sh (the build folder, and TMPDIR $tmp on the same disk)"
else
  scripts/check-space.sh "$build" "$build_mib" "scripts/test.sh (the build folder; BUILD_DIR moves it)"
  scripts/check-space.sh "$tmp" 1024 "scripts/test.sh (TMPDIR, the temp files)"
fi
scripts/deps.sh
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
fi
cmake --build "$build" --parallel "$(nproc)"
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
