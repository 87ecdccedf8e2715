#!/usr/bin/env bash
# Builds the editor and starts it.
#
# By default the editor runs in a private network namespace that has only
# loopback, beside the device emulator serving 127.0.0.1:9761: the editor's
# default device address is on a LAN, and nothing it scans may leave this
# machine. In the editor, "Setting ID/IP" -> 127.0.0.1, then Link, connects to
# the emulator.
#
#   scripts/run-editor.sh                 # isolated, with the emulator
#   scripts/run-editor.sh --host-network  # the machine's network (real devices)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="$root/build/editor"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSP_BUILD_TESTS=OFF -DDSP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target dsp-editor dsp-emulator

editor="$build/mainwindow/dsp-editor"
emulator="$build/tools/emulator/dsp-emulator"

if [ "${1:-}" = "--host-network" ]; then
  exec "$editor"
fi

inner='ip link set lo up 2>/dev/null || true
"$1" --tcp 9761 --quiet & emu=$!
"$2"; status=$?
kill "$emu" 2>/dev/null; wait "$emu" 2>/dev/null
exit $status'
if unshare --net true 2>/dev/null; then
  exec unshare --net bash -c "$inner" bash "$emulator" "$editor"
elif unshare --net --map-root-user true 2>/dev/null; then
  exec unshare --net --map-root-user bash -c "$inner" bash "$emulator" "$editor"
fi
echo "run-editor: this machine allows no private network namespace." >&2
echo "Start the editor on the machine's network with --host-network only where its LAN is meant to be reached." >&2
exit 1
