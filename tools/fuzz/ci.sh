#!/usr/bin/env bash
# CI stage: every fuzz target (seven) for 60 s, as many at once as there are
# cores up to four: two minutes of fuzzing on four cores, four on two, plus
# the fuzz build.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec tools/fuzz/run.sh --time 60
