#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz/) and runs each for a
# stated time, as many at once as there are cores (at most four).
#
#   tools/fuzz/run.sh                   60 s each (what CI runs)
#   tools/fuzz/run.sh --time SECONDS    SECONDS each
#   tools/fuzz/run.sh --long [HOURS]    HOURS each (default 2), then the long
#                                       seeded monkey (10^6 events, 3,000 a seed)
#                                       and the 1,000-kill store run, under the
#                                       sanitizers (TIDY_MONKEY_EVENTS,
#                                       TIDY_MONKEY_EVENTS_PER_SEED and
#                                       TIDY_KILL_RUNS change those figures)
#   tools/fuzz/run.sh --only TARGET     one of: settings scene scene-game controller script po rooms
#
# The seed corpora are built from the game's own assets and test fixtures,
# plus tools/fuzz/corpus/<target>/ (hand-made inputs at the edges, and any
# that once found a fault). What a
# run learns stays in build-fuzz/corpus/<target>/. A crash, leak, hang or
# sanitizer report fails the run and leaves the input in build-fuzz/crashes/;
# replay it with   build-fuzz/fuzz-<target> build-fuzz/crashes/<file>
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"

seconds=60
long=0
only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --long)
      long=1
      hours=2
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+([.][0-9]+)?$ ]]; then hours="$2"; shift; fi
      seconds=$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')
      shift ;;
    --only) only="$2"; shift 2 ;;
    *) echo "usage: tools/fuzz/run.sh [--time SECONDS | --long [HOURS]] [--only TARGET]" >&2; exit 2 ;;
  esac
done

tools/setup.sh
tools/fuzz/setup.sh

cores="${TIDY_JOBS:-$(nproc)}"  # build jobs and fuzzers at once (TIDY_JOBS overrides)
parallel=$(( cores < 4 ? cores : 4 ))
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

echo "== fuzz build (clang, AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer)"
# TIDY_WERROR: ./test turns warnings into errors under CI and with --all.
# assert() stays on: an input that breaks an invariant is a fault found.
CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDY_FUZZ=ON -DTIDY_TESTS=OFF -DTIDY_BENCH=OFF \
  -DTIDY_ASSERTS=ON -DTIDY_WERROR="${TIDY_WERROR:-OFF}" >/dev/null
cmake --build build-fuzz -j"$cores" 2>&1 | grep -Ev '^\[ *[0-9]+%\]' || true
all_targets=(settings scene scene-game controller script po rooms)
for t in "${all_targets[@]}"; do
  [ -x "build-fuzz/fuzz-$t" ] || { echo "fuzz-$t did not build" >&2; exit 1; }
done

# Seeds: our own data in each target's format.
seeds="build-fuzz/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{settings,scene,controller,script,po,rooms} build-fuzz/crashes
ln -s scene "$seeds/scene-game"  # the same documents, read with the game's types
cp tools/fuzz/seeds/settings/* "$seeds/settings/"
i=0
for f in assets/scenes/*.json assets/Prefabs/Tools/*.json assets/Items/Room*/*.json tests/fixtures/core/scenes/*.json \
         tests/fixtures/core/Templates/*.json tests/fixtures/demo/scenes/*.json; do
  cp "$f" "$seeds/scene/$((i++))-$(basename "$f")"
done
for f in assets/roomdata/*.json; do cp "$f" "$seeds/rooms/$((i++))-$(basename "$f")"; done
for f in assets/anim/*.json tests/fixtures/anim/*.json; do cp "$f" "$seeds/controller/$((i++))-$(basename "$f")"; done
while IFS= read -r f; do cp "$f" "$seeds/script/$((i++))-$(basename "$f")"; done < <(find tests/fixtures docs -name '*.script')
for f in assets/lang/*.po assets/lang/*.pot; do [ -e "$f" ] && cp "$f" "$seeds/po/$((i++))-$(basename "$f")"; done
for t in "${all_targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$t"
  [ -d "tools/fuzz/corpus/$t" ] && cp -n tools/fuzz/corpus/"$t"/* "build-fuzz/corpus/$t/" 2>/dev/null || true
done

run_one() {
  local t="$1"
  local extra=()
  case "$t" in
    scene|scene-game) extra=(-dict=tools/fuzz/json.dict -max_len=300000) ;;
    rooms) extra=(-dict=tools/fuzz/json.dict -max_len=65536) ;;
    controller) extra=(-dict=tools/fuzz/json.dict -max_len=65536) ;;
    po) extra=(-max_len=65536) ;;
    *) extra=(-max_len=4096) ;;
  esac
  # -timeout: an input running 10 s is a hang; -rss_limit_mb: 2 GB is a runaway.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "build-fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/crashes/$t-" "${extra[@]}" "build-fuzz/corpus/$t" "$seeds/$t" \
      >"build-fuzz/fuzz-$t.log" 2>&1
}

targets=("${all_targets[@]}")
[ -n "$only" ] && targets=("$only")
echo "== fuzzing ${targets[*]}: ${seconds} s each, $parallel at a time"
pids=()
names=()
failed=0
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  if [ ${#pids[@]} -ge "$parallel" ]; then
    wait "${pids[0]}" || { echo "fuzz-${names[0]}: FAILED (build-fuzz/fuzz-${names[0]}.log)"; failed=1; }
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for k in "${!pids[@]}"; do
  wait "${pids[$k]}" || { echo "fuzz-${names[$k]}: FAILED (build-fuzz/fuzz-${names[$k]}.log)"; failed=1; }
done

summary="build-fuzz/fuzz-summary.txt"
: >"$summary"
for t in "${targets[@]}"; do
  log="build-fuzz/fuzz-$t.log"
  runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | grep -oE '[0-9]+' || echo "?")
  corpus=$(find "build-fuzz/corpus/$t" -type f | wc -l)
  line="fuzz-$t: $runs inputs in ${seconds} s, coverage $cov edges, corpus $corpus files"
  if grep -qE 'ERROR: (libFuzzer|AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: ' "$log"; then
    line="$line: FAULT, see $log"
    failed=1
  fi
  echo "$line" | tee -a "$summary"
done
ls build-fuzz/crashes/* >/dev/null 2>&1 && { echo "inputs that failed:"; ls build-fuzz/crashes/; }

if [ "$long" -eq 1 ]; then
  echo "== long seeded monkey and kill -9 store runs (sanitizer build)"
  cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDY_SANITIZE=ON -DTIDY_ASSERTS=ON -DTIDY_BENCH=OFF >/dev/null
  cmake --build build-sanitize -j"$cores" 2>&1 | grep -Ev '^\[ *[0-9]+%\]' || true
  TIDY_MONKEY_EVENTS="${TIDY_MONKEY_EVENTS:-1000000}" TIDY_MONKEY_EVENTS_PER_SEED="${TIDY_MONKEY_EVENTS_PER_SEED:-3000}" \
  TIDY_KILL_RUNS="${TIDY_KILL_RUNS:-1000}" ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build-sanitize/tidy-tests --gtest_filter='Monkey*:*StoreUnderKill*' 2>&1 | tee build-fuzz/long-run.log | grep -E '^(monkey|kill)|OK|FAILED|PASSED' || failed=1
  grep -q 'PASSED' build-fuzz/long-run.log && ! grep -q 'FAILED' build-fuzz/long-run.log || failed=1
fi

if [ "$failed" -ne 0 ]; then
  echo "fuzzing found a fault" >&2
  exit 1
fi
echo "fuzzing: no crash, leak, hang or sanitizer report"
