#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the tree differs from the house style (.clang-format).
#   scripts/check-format.sh [ROOT]      ROOT defaults to the tree this script belongs to.
#   scripts/check-format.sh --fix       formats every file in place instead.
set -euo pipefail
fix=0
if [ "${1:-}" = "--fix" ]; then fix=1; shift; fi
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root"
command -v clang-format >/dev/null 2>&1 || { echo "check-format: clang-format is not installed (scripts/deps.sh installs it)" >&2; exit 2; }
# Only our own sources: the project's folders (build folders live at the root and are not among them).
mapfile -t files < <(find app bench examples fuzz log platform res services tests tools ui update \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print 2>/dev/null | sort)
if [ "$fix" = 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format per file, spread over the cores; each prints the name of a file that differs.
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -n 8 -P "$(nproc)" sh -c \
  'for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' sh | sort)
bad=${#differ[@]}
for f in "${differ[@]}"; do
  echo "check-format: $f differs from .clang-format (run scripts/check-format.sh --fix)" >&2
done
if [ "$bad" -gt 0 ]; then
  echo "check-format: $bad file(s) differ from the house style" >&2
  exit 1
fi
echo "check-format: ${#files[@]} files in the house style"
