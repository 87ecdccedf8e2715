#!/usr/bin/env bash
# Builds everything and runs every test: in the normal configuration, under
# AddressSanitizer + UndefinedBehaviorSanitizer, and the link engine tests
# under ThreadSanitizer (DSP_TEST_CONFIGS picks fewer). The tests run in a
# private network namespace that has only loopback, where the machine allows it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --tests

jobs="${JOBS:-$(nproc)}"
configs="${DSP_TEST_CONFIGS:-release asan tsan}"
# ThreadSanitizer builds and runs only the link tests (the editor's and the
# updater's, and their shared worker thread). Each is a program of its own
# named as its test (tests/CMakeLists.txt: ALONE, or a Qt test of one
# library), so these names serve both the build and ctest -R; the tests of
# the grouped programs are not compiled for it.
tsan_targets="test_stoppable_worker test_device_link_core test_device_links test_updater_link test_updater_window"

configure() {  # dir, extra cmake args...
  local dir="$1"; shift
  cmake -S "$root" -B "$root/build/$dir" -G Ninja "$@" >/dev/null
}

run_isolated() {  # command... : run with only a loopback network if we can
  local inner="ip link set lo up 2>/dev/null || true; exec \"\$@\""
  if unshare --net true 2>/dev/null; then
    unshare --net bash -c "$inner" bash "$@"
  elif unshare --net --map-root-user true 2>/dev/null; then
    unshare --net --map-root-user bash -c "$inner" bash "$@"
  else
    echo "note: no private network namespace available; tests run on the host network" >&2
    "$@"
  fi
}

export QT_QPA_PLATFORM=offscreen
status=0
for cfg in $configs; do
  case "$cfg" in
    # No debug information in the test builds (it costs a quarter of the
    # build time); the sanitizer build keeps line tables for its reports.
    release) configure release -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2" ;;
    asan)    configure asan -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1" -DDSP_SANITIZE=ON -DDSP_BUILD_BENCH=OFF ;;
    tsan)    configure tsan -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1" -DDSP_TSAN=ON -DDSP_BUILD_BENCH=OFF ;;
    *) echo "unknown configuration $cfg" >&2; exit 2 ;;
  esac
  echo "== build ($cfg)"
  if [ "$cfg" = tsan ]; then
    # shellcheck disable=SC2086
    cmake --build "$root/build/$cfg" -j "$jobs" --target $tsan_targets
  else
    cmake --build "$root/build/$cfg" -j "$jobs"
  fi
  echo "== test ($cfg)"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
  export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
  label=()
  # Exactly the targets built above (other tests may carry the "link" label).
  [ "$cfg" = tsan ] && label=(-R "^($(echo $tsan_targets | tr ' ' '|'))\$")
  if ! run_isolated ctest --test-dir "$root/build/$cfg" "${label[@]}" --output-on-failure -j "$jobs"; then
    status=1
  fi
done
exit $status
