#!/usr/bin/env bash
# Builds the editor and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$root/build/release" -j "${JOBS:-$(nproc)}" --target dsp-editor
exec "$root/build/release/mainwindow/dsp-editor" "$@"
