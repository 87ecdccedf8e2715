#!/usr/bin/env bash
# Builds the editor and starts it.
#
# By default the editor runs in a private network namespace that has only a
# loopback interface. The device's default (LAN) address is put on that
# loopback and the device emulator serves it, so the editor finds the
# emulator at start, as it would find a device on its LAN, with no setup;
# nothing it sends can leave the namespace. The emulator's frames go to
# build/editor/emulator.log.
#
#   scripts/run-editor.sh                 # isolated, with the emulator
#   scripts/run-editor.sh --no-device     # isolated, no device answers
#   scripts/run-editor.sh --host-network  # the machine's network (real devices)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
usage="usage: scripts/run-editor.sh [--no-device | --host-network]"
case "$mode" in
  ""|--no-device|--host-network) ;;
  -h|--help) echo "$usage"; exit 0 ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
"$root/scripts/install-deps.sh"
build="$root/build/editor"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDSP_BUILD_TESTS=OFF -DDSP_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target dsp-editor dsp-emulator

editor="$build/mainwindow/dsp-editor"
emulator="$build/tools/emulator/dsp-emulator"

if [ "$mode" = "--host-network" ]; then
  exec "$editor"
fi

# The address and port the editor tries first (platform/Endpoints.h).
address="$(sed -n 's/.*kDefaultDeviceAddress = "\([0-9.]*\)".*/\1/p' "$root/platform/Endpoints.h")"
port=9761
log="$build/emulator.log"
if [ -z "$address" ]; then
  echo "run-editor: the default device address was not found in platform/Endpoints.h." >&2
  exit 1
fi

# Inside the namespace: loopback up with the device's address on it, the
# emulator serving that address (none with --no-device), then the editor;
# both end together.
inner='set -u
emulator=$1 editor=$2 address=$3 port=$4 log=$5
if ! ip link set lo up || ! ip addr add "$address/32" dev lo; then
  echo "run-editor: cannot put $address on the private loopback." >&2
  exit 1
fi
[ -n "$emulator" ] || exec "$editor"
"$emulator" --tcp "$port" --bind "$address" >"$log" 2>&1 & emu=$!
trap "kill $emu 2>/dev/null" EXIT
for _ in $(seq 100); do
  ss -Hltn "( sport = :$port )" | grep -q . && break
  kill -0 $emu 2>/dev/null || { cat "$log" >&2; exit 1; }
  sleep 0.05
done
"$editor" & ed=$!
trap "kill $ed $emu 2>/dev/null" INT TERM
trap "kill $emu 2>/dev/null" EXIT
wait $ed'
if [ "$mode" = "--no-device" ]; then
  emulator=""
  echo "run-editor: no device answers inside a private network namespace" >&2
else
  echo "run-editor: the emulator serves $address:$port inside a private network namespace; its frames: $log" >&2
fi
args=(bash -c "$inner" bash "$emulator" "$editor" "$address" "$port" "$log")
if unshare --net true 2>/dev/null; then
  exec unshare --net "${args[@]}"
elif unshare --net --map-root-user true 2>/dev/null; then
  exec unshare --net --map-root-user "${args[@]}"
fi
echo "run-editor: this machine allows no private network namespace." >&2
echo "Start the editor on the machine's network with --host-network only where its LAN is meant to be reached." >&2
exit 1
