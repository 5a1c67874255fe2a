#!/usr/bin/env bash
# Installs what is missing, builds MORVANE with its tests and runs every test
# headless. Exits non-zero when a test fails.
# The printed-page tests render PDF pages with pdftoppm.
extra_packages=(poppler-utils)
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
configure_and_build -DMORVANE_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
cd "$build_dir"
ctest --output-on-failure -j "$jobs" --timeout 300
