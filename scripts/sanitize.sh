#!/usr/bin/env bash
# The whole suite built with AddressSanitizer and UndefinedBehaviorSanitizer
# in a folder of its own (build-sanitize) and run as the test script runs it,
# with the private loopback Firebird server. Not part of CI: run it before
# closing an issue that changes ownership or lifetimes.
# Usage: scripts/sanitize.sh [ctest arguments]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${TANDREL_SANITIZE_BUILD:-$root/build-sanitize}
jobs=${TANDREL_JOBS:-6}

sanitizers=-fsanitize=address,undefined
# Any undefined behaviour stops the test that meets it.
flags="$sanitizers -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers" >/dev/null
cmake --build "$build" -j "$jobs"

# Leaks are not looked for: Qt, fontconfig and the Firebird client keep their
# process-long allocations to the end. The crash-log tests install their own
# handlers for fatal signals, which the sanitizer leaves to them.
export ASAN_OPTIONS=detect_leaks=0:allow_user_segv_handler=1:detect_stack_use_after_return=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The test script configures the same folder again; the flags stay in its cache.
TANDREL_BUILD=$build exec bash "$root/scripts/test.sh" "$@"
