#!/usr/bin/env bash
# Runs the benchmarks of a build configured with -DPROTOKOL_BENCH=ON:
#   bench/run.sh build-bench
# Start-up of the form against a bare window of the same size (hyperfine), the
# peak memory of both (/usr/bin/time -v), then the summation (Google Benchmark).
# Results are also written into the build directory.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
startup=$build/bench/bench_startup
bare=$build/bench/bench_bare_window
summation=$build/bench/bench_summation
for exe in "$startup" "$bare" "$summation"; do
    if [ ! -x "$exe" ]; then
        echo "$exe is missing: configure with -DPROTOKOL_BENCH=ON and build first" >&2
        exit 1
    fi
done

export QT_QPA_PLATFORM=offscreen
export LC_ALL=C.UTF-8
memory_runs=5

echo "== Start-up until the first paint (offscreen, $(nproc) cores)"
hyperfine --style basic -N --warmup 3 --runs 20 \
    --export-json "$build/bench_startup.json" \
    --export-markdown "$build/bench_startup.md" \
    --export-csv "$build/bench_startup.csv" \
    -n form "$startup" -n bare-window "$bare"

# CSV columns: command,mean,stddev,median,user,system,min,max (seconds).
awk -F, '
    $1 == "form"        { form = $2 }
    $1 == "bare-window" { bare = $2 }
    END {
        printf "form %.1f ms, bare window %.1f ms: the form takes %.2f x the bare window\n",
               form * 1000, bare * 1000, form / bare
    }' "$build/bench_startup.csv"

# Maximum resident set size in KiB of each run; prints "median max".
peak_rss() {
    local exe=$1 log=$build/bench_time.txt out=$build/bench_time_output.txt sizes=()
    for _ in $(seq "$memory_runs"); do
        if ! /usr/bin/time -v -o "$log" "$exe" >"$out" 2>&1; then
            cat "$out" "$log" >&2
            return 1
        fi
        sizes+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$log")")
    done
    printf '%s\n' "${sizes[@]}" | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[NR] }'
}

echo
echo "== Peak memory (maximum resident set size, $memory_runs runs each)"
form_rss=$(peak_rss "$startup")
bare_rss=$(peak_rss "$bare")
read -r form_median form_max <<<"$form_rss"
read -r bare_median bare_max <<<"$bare_rss"
awk -v fm="$form_median" -v fx="$form_max" -v bm="$bare_median" -v bx="$bare_max" 'BEGIN {
    printf "form        median %.1f MiB, max %.1f MiB\n", fm / 1024, fx / 1024
    printf "bare window median %.1f MiB, max %.1f MiB\n", bm / 1024, bx / 1024
}' | tee "$build/bench_memory.txt"

echo
echo "== Summation"
"$summation" --benchmark_out="$build/bench_summation.json" --benchmark_out_format=json
