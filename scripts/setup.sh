#!/usr/bin/env bash
# Installs what the build needs (Debian packages), then configures and builds one of the presets of
# CMakePresets.json: default (build/), sanitize (build-sanitize/) or fuzz (build-fuzz/). BUILD_DIR
# builds the preset in another folder.
# Usage: scripts/setup.sh [--preset NAME] [BUILD_DIR] [extra CMake arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset=default
if [ "${1:-}" = "--preset" ]; then
  preset=${2:?usage: scripts/setup.sh [--preset NAME] [BUILD_DIR] [extra CMake arguments...]}
  shift 2
fi

packages=(cmake ninja-build g++ pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
          libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev librecast-dev
          libsdl2-dev libimgui-dev libstb-dev librsvg2-dev libgl-dev libgl1-mesa-dri fonts-dejavu-core xvfb xauth xdotool clang clang-format libclang-rt-14-dev jq
          xdg-utils)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Another package manager run (an unattended upgrade, a second set-up) may hold apt's locks: wait for
# it, up to a bound, instead of failing. apt-get waits for the install lock itself; its update does not.
lock_timeout=${SETUP_LOCK_TIMEOUT:-600}
apt_update() {
  local deadline=$((SECONDS + lock_timeout)) told=false log
  until log=$("$@" env LC_ALL=C apt-get update -q 2>&1); do
    if ! grep -q "Could not get lock" <<<"$log" || [ "$SECONDS" -ge "$deadline" ]; then
      echo "$log" >&2
      return 1
    fi
    if ! $told; then
      echo "Another package manager run holds the package lists; waiting up to ${lock_timeout} s..."
      told=true
    fi
    sleep 5
  done
  echo "$log"
}
apt_install() {
  "$@" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q -o DPkg::Lock::Timeout="$lock_timeout" "${missing[@]}"
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then
    apt_update
    apt_install
  elif command -v sudo >/dev/null; then
    apt_update sudo
    apt_install sudo
  else
    echo "Missing packages (${missing[*]}); run this script as root or install sudo." >&2
    exit 1
  fi
fi

if [ $# -gt 0 ] && [[ $1 != -* ]]; then
  build=$1
  shift
  cmake --preset "$preset" -B "$build" "$@"
  cmake --build "$build"
else
  cmake --preset "$preset" "$@"
  cmake --build --preset "$preset"
fi
