#!/usr/bin/env bash
# Installs what is missing, builds MORVANE and starts it.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
configure_and_build -DMORVANE_BUILD_TESTS=OFF
exec "$build_dir/morvane" "$@"
