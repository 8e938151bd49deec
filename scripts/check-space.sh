#!/usr/bin/env bash
# Stops with a message naming the folder when the file system holding it has less free space
# than asked for. The folder need not exist yet (its nearest existing parent is measured).
#   scripts/check-space.sh FOLDER MIB WHAT     e.g. scripts/check-space.sh build 4096 "the build"
set -euo pipefail
[ $# -eq 3 ] || { echo "usage: scripts/check-space.sh FOLDER MIB WHAT" >&2; exit 2; }
folder="$1" need_mib="$2" what="$3"
at="$folder"
while [ ! -e "$at" ]; do at="$(dirname "$at")"; done
free_mib=$(( $(df -Pk "$at" | awk 'NR == 2 { print $4 }') / 1024 ))
if [ "$free_mib" -lt "$need_mib" ]; then
  echo "$what needs $need_mib MiB free in $folder, but $at has only $free_mib MiB free:" \
    "free some space there, or use a folder on another disk." >&2
  exit 1
fi
