#!/bin/sh
# Runs every fuzz target built in BUILD_DIR/tests/fuzz, one after another,
# each on its seeds (tests/fuzz/seeds/<target>) and its own growing corpus
# (BUILD_DIR/corpus/<target>), with the libFuzzer limits given after the
# build directory (-max_total_time=N or -runs=N). -max_len is the larger of
# 4096 (or the target's own, see below) and the biggest seed (links followed: the INI seed is the shipped
# prism.INI), so that no seed is cut. Prints one line per
# target: runs, inputs a second (of wall-clock and of processor time),
# coverage and features. On a finding it prints the end of the log (the
# reproducer is saved as BUILD_DIR/<target>-crash-...) and fails.
# FUZZ_TARGETS="a b" limits the run to those targets.
#
#   tests/fuzz/run.sh build-fuzz -max_total_time=10
set -e
# Absolute paths: a target may change its directory.
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
# Processor time of this shell's finished children, in clock ticks: the
# rate per CPU second says what a target costs on a busy machine too.
cpu_ticks() { awk '{ print $16 + $17 }' /proc/$$/stat; }
for binary in "$build"/tests/fuzz/*_fuzz; do
  [ -x "$binary" ] || continue
  name=$(basename "$binary")
  if [ -n "$FUZZ_TARGETS" ]; then
    case " $FUZZ_TARGETS " in *" $name "*) ;; *) continue ;; esac
  fi
  seeds=$here/seeds/$name
  corpus=$build/corpus/$name
  log=$build/$name.log
  mkdir -p "$corpus"
  # A target's own libFuzzer flags: tests/fuzz/<target>.options, one line
  # (a shorter -max_len for a target whose cost grows with its input).
  options=
  [ -f "$here/$name.options" ] && options=$(cat "$here/$name.options")
  maxlen=4096
  case " $options " in *" -max_len="*)
    maxlen=$(echo " $options " | sed 's/.* -max_len=\([0-9]*\) .*/\1/')
    options=$(echo " $options " | sed 's/ -max_len=[0-9]* / /') ;;
  esac
  if [ -d "$seeds" ]; then
    biggest=$(find -L "$seeds" -type f -printf '%s\n' | sort -n | tail -1)
    [ -n "$biggest" ] && [ "$biggest" -gt "$maxlen" ] && maxlen=$biggest
  else
    seeds=
  fi
  before=$(cpu_ticks)
  if ! "$binary" "$@" $options -max_len="$maxlen" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/$name-" \
      "$corpus" $seeds >"$log" 2>&1; then
    tail -40 "$log"
    echo "$name: FAILED (log: $log)"
    exit 1
  fi
  ticks=$(($(cpu_ticks) - before))
  # The last status line ("#N DONE cov: C ft: F ...") and the final stats.
  awk -v name="$name" -v seconds="$(echo "$ticks $(getconf CLK_TCK)" | awk '{ print $1 / $2 }')" '
    $1 ~ /^#[0-9]+$/ { for (i = 2; i < NF; ++i) { if ($i == "cov:") cov = $(i + 1); if ($i == "ft:") ft = $(i + 1) } }
    /^stat::number_of_executed_units:/ { runs = $2 }
    /^stat::average_exec_per_sec:/ { rate = $2 }
    END {
      printf "%-22s %9s runs %6s inputs/s (%6.0f per CPU second)  cov %5s  ft %6s\n", name, runs,
             rate, (seconds > 0 ? runs / seconds : 0), cov, ft
    }
  ' "$log"
done
