#!/usr/bin/env bash
# Installs what building, running and testing the program needs on Debian 12 (as root or with sudo).
set -euo pipefail
pkgs=(g++ cmake ninja-build pkg-config qt6-base-dev libcurl4-openssl-dev libgtest-dev libgmock-dev
      libbenchmark-dev clang-14 libclang-rt-14-dev python3-pyftpdlib qtkeychain-qt6-dev xvfb xauth)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
