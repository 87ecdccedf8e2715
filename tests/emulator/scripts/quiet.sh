#!/usr/bin/env bash
# dsp-emulator without --quiet prints its address and the frames it meets;
# with --quiet it prints nothing, also while it answers a command. Every wait
# follows an event (a line printed, a reply read), bounded only far beyond a
# loaded machine's speed.
#   quiet.sh <path of dsp-emulator>
set -euo pipefail
emulator="$1"
dir="$(mktemp -d)"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  rm -rf "$dir"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The connect command to device 1 (printf's escapes: a shell string holds no NUL).
connect='\x10\x02\x00\x01\x01\x10\x10\x03\x11'

# Waits (up to 60 s) until the file holds a line matching the pattern.
wait_line() {  # file, pattern
  for _ in $(seq 600); do
    grep -Eq "$2" "$1" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
# Sends the connect command and reads its reply (10 02 ...).
exchange() {  # port
  local reply
  exec 3<>"/dev/tcp/127.0.0.1/$1" || fail "cannot connect to port $1"
  printf "$connect" >&3
  reply="$(timeout 60 head -c 2 <&3 | od -An -tx1 | tr -d ' \n')"
  exec 3>&-
  [ "$reply" = 1002 ] || fail "no reply to the connect command (read '$reply')"
}
stop() {
  local rc=0
  kill -TERM "$pid"
  wait "$pid" || rc=$?
  pid=""
  [ "$rc" -eq 0 ] || fail "dsp-emulator ended with status $rc"
}

# Loud: the address, then the frames of an exchange.
"$emulator" --tcp 0 >"$dir/loud.out" 2>"$dir/loud.err" &
pid=$!
wait_line "$dir/loud.out" '^listening on 127\.0\.0\.1:[0-9]+$' || fail "no address printed: '$(cat "$dir/loud.out")'"
port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$dir/loud.out")"
exchange "$port"
wait_line "$dir/loud.out" ' 10 02 00 01 01 10 10 03 11$' || fail "the received frame was not printed: '$(cat "$dir/loud.out")'"
stop
if [ -s "$dir/loud.err" ]; then fail "dsp-emulator wrote to stderr: $(cat "$dir/loud.err")"; fi

# Quiet, on the port the loud run found free: it answers and prints nothing.
"$emulator" --tcp "$port" --quiet >"$dir/quiet.out" 2>"$dir/quiet.err" &
pid=$!
for _ in $(seq 600); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  kill -0 "$pid" 2>/dev/null || fail "dsp-emulator --quiet ended: $(cat "$dir/quiet.err")"
  sleep 0.1
done
exchange "$port"
stop
if [ -s "$dir/quiet.out" ]; then fail "dsp-emulator --quiet printed: $(cat "$dir/quiet.out")"; fi
if [ -s "$dir/quiet.err" ]; then fail "dsp-emulator --quiet wrote to stderr: $(cat "$dir/quiet.err")"; fi
echo "ok"
