#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing.
# --tests adds what only the tests need.
set -euo pipefail

PKGS=(
  build-essential cmake ninja-build pkg-config git lld
  qt6-base-dev qt6-base-dev-tools libgl-dev libfontconfig-dev
  libhidapi-dev libserialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang iproute2 util-linux
  # The fonts every text is drawn with (platform/FontTable.h): DejaVu, and
  # the Chinese face for the Chinese texts.
  fonts-dejavu-core fonts-droid-fallback
)
if [ "${1:-}" = "--tests" ]; then
  # The fonts a desktop machine answers the forms' family names with
  # ("Times New Roman", "Tahoma", ...), and a Chinese face the machine's
  # font configuration prefers to the project's, of a design of its own (a
  # Chinese text drawn with it differs in every picture, whatever the
  # rendering settings): the tests show that no window text is drawn with
  # them.
  PKGS+=(fonts-urw-base35 fonts-wqy-zenhei)
fi

missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
