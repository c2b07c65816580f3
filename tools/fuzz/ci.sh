#!/usr/bin/env bash
# CI stage: every fuzz target for 60 s (two at a time on a two-core machine;
# about five minutes with the build).
set -euo pipefail
cd "$(dirname "$0")/../.."
exec tools/fuzz/run.sh --time 60
