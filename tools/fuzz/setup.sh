#!/usr/bin/env bash
# Installs clang and its sanitizer and libFuzzer runtimes from Debian, when
# missing (as root; otherwise prints the command to run).
set -euo pipefail
exec "$(dirname "$0")/../setup.sh" clang-14 libclang-rt-14-dev
