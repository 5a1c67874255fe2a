#!/usr/bin/env bash
# Takes the README's pictures: the walk of tests/app/readme_walk_test.cpp,
# run offscreen with MORVANE_README_PICTURES set to docs/, leaves there the
# width plot after Fit All Peaks (docs/lab6_width_plot.png) and the pattern
# plot after the whole-pattern fit (docs/lab6_pattern_fit.png), each with the
# figures it shows beside it (docs/lab6_width_plot.txt, lab6_pattern_fit.txt).
# The suite never sets the variable: it writes nothing, and its walk fails
# while the figures it reaches differ from the kept ones, until the pictures
# are taken again here.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cmake -S "$here" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANE_BUILD_TESTS=ON >/dev/null
cmake --build "$build_dir" -j "$jobs" --target test_app
mkdir -p "$here/docs"
MORVANE_README_PICTURES="$here/docs" QT_QPA_PLATFORM=offscreen \
  "$build_dir/test_app" --gtest_filter='ReadmeWalk.LaB6FromOpenToReport'
ls -l "$here"/docs/lab6_width_plot.{png,txt} "$here"/docs/lab6_pattern_fit.{png,txt}
