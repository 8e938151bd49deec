#!/usr/bin/env bash
# Installs the Debian packages the host builds and tests against; with --bench also the peer
# programs the benchmark comparisons of bench/ run against (scripts/bench.sh passes it).
# Idempotent: checks each package and installs only the missing ones; prints
# nothing when everything is already there.
#   scripts/deps.sh [--bench]
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libluajit2-5.1-dev lua-cjson-dev lua-socket-dev
  libcurl4-openssl-dev libssl-dev libzip-dev libsqlite3-dev
  nlohmann-json3-dev libfmt-dev libcli11-dev
  libimgui-dev libsdl2-dev fonts-noto-cjk libstb-dev xvfb xauth libx11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libxxhash-dev
  clang libclang-rt-14-dev clang-format
  nginx-light zip openssl libspdlog-dev
  python3
)
# The benchmarks' peers (bench/*_ratio*.sh) and their tools (strace counts file opens). Never
# Debian's `luajit` package: it removes libluajit2-5.1-dev; a script that needs the interpreter
# unpacks its .deb into a temp folder.
bench_packages=(
  aria2 curl unzip zip strace
)
case "${1:-}" in
  "") ;;
  --bench) packages+=("${bench_packages[@]}") ;;
  *) echo "usage: scripts/deps.sh [--bench]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
# nginx-light's package starts a system nginx on port 80; tests run their own.
if command -v systemctl >/dev/null 2>&1; then $sudo systemctl disable --now nginx >/dev/null 2>&1 || true; fi
$sudo service nginx stop >/dev/null 2>&1 || true
echo "deps: done"
