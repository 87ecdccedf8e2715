#!/usr/bin/env bash
# dsp-emulator --help prints its usage on the standard output and ends with
# status 0 (before it serves anything); a wrong option, or an option without
# its value, ends with status 2 and the usage on the standard error alone.
#   usage.sh <path of dsp-emulator>
set -uo pipefail
emulator="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# runs the emulator with the given arguments (bounded: a run that serves
# instead of ending is a failure); sets rc.
run() {
  timeout 60 "$emulator" "$@" >"$dir/out" 2>"$dir/err"
  rc=$?
}

run --help
[ "$rc" -eq 0 ] || fail "--help ended with status $rc"
grep -q '^usage: dsp-emulator ' "$dir/out" || fail "--help printed no usage on stdout: '$(cat "$dir/out")'"
grep -q -- '--help' "$dir/out" || fail "the usage does not name --help"
[ -s "$dir/err" ] && fail "--help wrote to stderr: $(cat "$dir/err")"

for args in "--nonsense" "--tcp" "--id 0" "--quiet --help-me"; do
  # shellcheck disable=SC2086
  run $args
  [ "$rc" -eq 2 ] || fail "'$args' ended with status $rc, not 2"
  grep -q '^usage: dsp-emulator ' "$dir/err" || fail "'$args' printed no usage on stderr: '$(cat "$dir/err")'"
  [ -s "$dir/out" ] && fail "'$args' printed on stdout: $(cat "$dir/out")"
done
echo "ok"
