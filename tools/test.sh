#!/usr/bin/env bash
# Set up (Debian packages, a sanitizer build) and run every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
tt_need_packages "${TT_BUILD_PACKAGES[@]}" xvfb xauth python3 desktop-file-utils appstream clang libclang-rt-14-dev
BUILD="$ROOT/build/test"
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTT_SANITIZE=ON -DTT_SDL=ON -DTT_BENCH=ON >/dev/null
cmake --build "$BUILD"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"
