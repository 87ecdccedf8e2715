#!/usr/bin/env bash
# Takes every picture of the README from the editor itself into docs/:
# tools/window-shot drives the real window set against the device emulator
# on loopback (see its header for what each picture shows). Builds
# window-shot in build/release first (BUILD=<dir> picks another build
# folder, OUT=<dir> another output folder). Runs in a private network
# namespace with only loopback where the machine allows it.
#
#   scripts/readme-pictures.sh
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${BUILD:-$root/build/release}"
out="${OUT:-$root/docs}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2" >/dev/null
fi
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target window-shot
shot="$build/tools/window-shot/window-shot"

export QT_QPA_PLATFORM=offscreen
inner='ip link set lo up 2>/dev/null || true; exec "$@"'
if unshare --net true 2>/dev/null; then
  exec unshare --net bash -c "$inner" bash "$shot" --readme "$out"
elif unshare --net --map-root-user true 2>/dev/null; then
  exec unshare --net --map-root-user bash -c "$inner" bash "$shot" --readme "$out"
fi
echo "readme-pictures: no private network namespace here; window-shot talks to its emulator on 127.0.0.1 only" >&2
exec "$shot" --readme "$out"
