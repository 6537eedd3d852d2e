#!/usr/bin/env bash
# Runs one fuzz target with its corpus, dictionary and input size (docs/fuzzing.md).
#   tests/fuzz/run.sh TARGET [SECONDS] [more libFuzzer options]
# The seed corpus is copied to build-fuzz/fuzz-work/TARGET/corpus, which libFuzzer then grows; what
# it finds goes to build-fuzz/fuzz-work/TARGET/findings. KEEP_GOING=1 runs in fork mode and goes on
# after a crash, time-out or out-of-memory, so one run collects every finding.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
target="${1:?target, e.g. fuzz_scene}"
seconds="${2:-600}"
shift $(( $# >= 2 ? 2 : 1 ))

extra=()
case "$target" in
  fuzz_png) dict=png; len=16384 ;;
  fuzz_jpeg) dict=jpeg; len=16384 ;;
  # SDL_image's SVG reader leaks 16 bytes on some malformed files, from a library built without frame
  # pointers, so no suppression can name it at full speed: leaks are not checked for this target.
  fuzz_svg) dict=svg; len=16384; extra=(-detect_leaks=0); export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}" ;;
  fuzz_http_response) dict=http_response; len=4096 ;;
  fuzz_promo_handoff) dict=promo_handoff; len=1024 ;;
  fuzz_scene) dict=scene; len=32768 ;;
  fuzz_prefs) dict=prefs; len=8192 ;;
  fuzz_script) dict=script; len=4096 ;;
  fuzz_settings_record | fuzz_end_record) dict=remote_record; len=4096 ;;
  fuzz_zoneb_feed) dict=zoneb_feed; len=4096 ;;
  *) echo "unknown target $target" >&2; exit 2 ;;
esac

bin="$root/build-fuzz/tests/fuzz/$target"
[ -x "$bin" ] || { echo "$bin missing: cmake --preset fuzz && cmake --build build-fuzz -j4" >&2; exit 2; }
work="$root/build-fuzz/fuzz-work/$target"
mkdir -p "$work/corpus" "$work/findings"
cp -n "$here/corpus_${target#fuzz_}"/* "$work/corpus/"

opts=(-dict="$here/$dict.dict" -max_len="$len" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048
      -artifact_prefix="$work/findings/" -print_final_stats=1 "${extra[@]}")
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:${LSAN_OPTIONS:-}"
if [ "${KEEP_GOING:-0}" = 1 ]; then
  opts+=(-fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1)
fi
cd "$work"
exec "$bin" "${opts[@]}" "$@" "$work/corpus"
