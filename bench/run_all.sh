#!/usr/bin/env bash
# Runs every benchmark at its default size, one after another, and prints one
# table: name, size, target, wall ratio, processor-time ratio, statement
# counts (measured side / floor), the one-minute load average when the
# benchmark started and when it ended, verdict. The verdict holds the processor-time
# ratio against the target where the benchmark prints one (a busy machine's
# waits do not inflate it), else the wall ratio; "wall over" marks a wall
# ratio above the target whose processor-time ratio holds.
#
# Usage: bench/run_all.sh [NAME_PATTERN]   (e.g. bench/run_all.sh 'stat_')
# The binaries come from build/bin (TANDREL_BENCH_BIN overrides); each run's
# whole output is kept in a log folder (TANDREL_BENCH_LOGS, else a fresh
# temporary one) named at the end. Exit code: 0 when every benchmark ran and
# met its target.
set -u

here=$(cd "$(dirname "$0")" && pwd)
bin=${TANDREL_BENCH_BIN:-$here/../build/bin}
logs=${TANDREL_BENCH_LOGS:-$(mktemp -d "${TMPDIR:-/tmp}/tandrel-bench.XXXXXX")}
mkdir -p "$logs"
pattern=${1:-}

# The benchmarks: binary | its default size | target [| NAME=target ...]. Add a
# new benchmark here, one line; a binary printing several "ratio NAME = X" lines
# gives a row for each, held against its own target where one is named.
benches=(
  "bench_startup|300 machines, 10,000 moulds|1.3"
  "bench_db_fetch|200,000 rows|1.3"
  "bench_helpers|10,000 calls|1.2"
  "bench_grid_scroll|100,000 rows|1.3"
  "bench_dsarray_open|100,000 rows|1.5"
  "bench_find_box|100,000 rows|1.5"
  "bench_grid_export|100,000 rows|1.5"
  "bench_report_pdf|10,000 rows|1.5"
  "bench_plan_board|1,000,000 events|1.5"
  "bench_mould_register|10,000 moulds|1.3"
  "bench_counter_set|10,000 moulds|1.5"
  "bench_parts_register|20,000 parts|1.3"
  "bench_documents_register|20,000 documents|1.3"
  "bench_normalia_register|20,000 items|1.3"
  "bench_schedule_register|1,000,000 events|1.3"
  "bench_history_register|1,000,000 events|1.3"
  "bench_urgent_report|1,000,000 events|1.5"
  "bench_stats_calc|500,000 events|1.3"
  "bench_stat_summary|1,000,000 events|1.3"
  "bench_stat_lists|1,000,000 events|1.3"
  "bench_report_exports|50,000 rows|1.5|report_ods=2"
  "bench_local_filter|100,000 rows|1.5"
  # More benchmarks: one line each above this one.
)

load() { cut -d' ' -f1-3 /proc/loadavg; }
load1() { cut -d' ' -f1 /proc/loadavg; }

rows=()
failed=0
echo "load average at the start: $(load); logs in $logs"
for entry in "${benches[@]}"; do
  IFS='|' read -r name size default_target own_targets <<<"$entry"
  [[ -n $pattern && $name != *$pattern* ]] && continue
  log=$logs/$name.log
  if [[ ! -x $bin/$name ]]; then
    rows+=("$name|$size|$default_target|-|-|-|-|not built")
    failed=1
    continue
  fi
  echo "running $name ($(load))" >&2
  before=$(load1)
  "$bin/$name" >"$log" 2>&1
  code=$?
  during="$before–$(load1)"
  # Each comparison prints its statements and processor time before its ratio line.
  mapfile -t parsed < <(awk '
    /^statements / { s = $0; sub(/ \(.*/, "", s); split(s, a, ", "); n = split(a[1], b, " "); m = split(a[2], c, " ");
                     st = b[n] "/" c[m] }
    /^processor time:/ { cpu = $NF }
    /^ratio / { print $2 "|" $4 "|" (cpu == "" ? "-" : cpu) "|" (st == "" ? "-" : st); cpu = ""; st = "" }
  ' "$log")
  if [[ $code -ne 0 || ${#parsed[@]} -eq 0 ]]; then
    rows+=("$name|$size|$default_target|-|-|-|$during|failed ($code)")
    failed=1
    continue
  fi
  for p in "${parsed[@]}"; do
    IFS='|' read -r ratio wall cpu st <<<"$p"
    target=$default_target
    for t in ${own_targets:-}; do
      [[ ${t%%=*} == "$ratio" ]] && target=${t#*=}
    done
    held=$cpu
    [[ $held == - ]] && held=$wall
    if awk -v r="$held" -v t="$target" 'BEGIN { exit !(r <= t) }'; then
      verdict=met
      if [[ $cpu != - ]] && ! awk -v r="$wall" -v t="$target" 'BEGIN { exit !(r <= t) }'; then
        verdict="met (wall over)"
      fi
    else
      verdict=over
      failed=1
    fi
    label=$name
    [[ ${#parsed[@]} -gt 1 ]] && label="$name ($ratio)"
    rows+=("$label|$size|$target|$wall|$cpu|$st|$during|$verdict")
  done
done

echo "load average at the end: $(load)"
printf '| %s | %s | %s | %s | %s | %s | %s | %s |\n' benchmark size target "wall ratio" "processor-time ratio" \
  "statements (measured/floor)" "load average (start–end)" verdict
echo "| --- | --- | --- | --- | --- | --- | --- | --- |"
for r in "${rows[@]}"; do
  IFS='|' read -r a b c d e f g h <<<"$r"
  printf '| `%s` | %s | ≤ %s | %s | %s | %s | %s | %s |\n' "$a" "$b" "$c" "$d" "$e" "$f" "$g" "$h"
done
echo "logs: $logs"
exit $failed
