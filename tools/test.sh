#!/usr/bin/env bash
# Set up (Debian packages, a sanitizer build) and run every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# default-jdk-headless: javac, jni.h and libjvm for the host bridge's tests on a real JVM.
tt_need_packages "${TT_BUILD_PACKAGES[@]}" "${TT_PACKAGE_PACKAGES[@]}" xvfb xauth xdotool python3 desktop-file-utils appstream clang libclang-rt-14-dev default-jdk-headless
# The web page's tests: its build (tools/web.sh) and Debian's chromium driven
# by Playwright (tests/web, from npm; it never downloads a browser).
tt_need_packages "${TT_WEB_PACKAGES[@]}" chromium nodejs
# Debian's nodejs comes without npm; a node that brings its own keeps it.
command -v npm >/dev/null || tt_need_packages npm
if [ ! -d "$ROOT/tests/web/node_modules/playwright-core" ]; then
    (cd "$ROOT/tests/web" && npm install --no-audit --no-fund --loglevel=error)
fi
BUILD="$ROOT/build/test"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_SANITIZE=ON -DTT_SDL=ON -DTT_BENCH=ON >/dev/null
cmake --build "$BUILD"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"

# The host-message queue is pushed from other threads: its tests once more
# under ThreadSanitizer, in a build of their own (it cannot share one with
# AddressSanitizer).
TSAN_BUILD="$ROOT/build/tsan"
cmake -S "$ROOT" -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_TSAN=ON -DTT_SDL=OFF -DTT_BENCH=OFF -DTT_JVM=OFF >/dev/null
cmake --build "$TSAN_BUILD" --target test_engine_host
TSAN_OPTIONS="halt_on_error=1" "$TSAN_BUILD/tests/test_engine_host"
