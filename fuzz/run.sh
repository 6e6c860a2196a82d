#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz/run.sh <fuzz-build-dir> <seconds-per-target> [target...]
#
# Runs each libFuzzer target for the given time, one after the other, from its
# seeds, the kept corpus (fuzz/corpus/<target>), the kept findings
# (fuzz/regressions/<target>) and what earlier runs in the same build directory
# found. New interesting inputs go to <build>/corpus/<target>; an input that
# crashes or breaks a check goes to <build>/findings/<target>/ and makes the
# run fail. To keep such an input as a regression test, copy it into
# fuzz/regressions/<target>/ once the fault is fixed. To refresh the kept
# corpus after a long run:
#   <build>/fuzz/fuzz_<target> -merge=1 fuzz/corpus/<target> <build>/corpus/<target>
set -uo pipefail

build=${1:?fuzz build directory}
seconds=${2:?seconds per target}
shift 2
seeds_file="$build/fuzz/seeds.txt"
[ -f "$seeds_file" ] || { echo "no $seeds_file: configure with -DPROTOKOL_FUZZ=ON" >&2; exit 2; }

failed=()
# A line per target: its name, then its input folders, each after a tab.
while IFS=$'\t' read -r -a fields; do
    target=${fields[0]}
    dirs=("${fields[@]:1}")
    if [ $# -gt 0 ] && [[ ! " $* " == *" $target "* ]]; then
        continue
    fi
    corpus="$build/corpus/$target"
    findings="$build/findings/$target"
    mkdir -p "$corpus" "$findings"
    inputs=("$corpus")
    # A seed folder that is not there would leave the target to start from
    # less than it claims: that is a broken build, not a run.
    for dir in "${dirs[@]}"; do
        if [ ! -d "$dir" ]; then
            echo "fuzz_$target: no input folder $dir" >&2
            exit 2
        fi
        inputs+=("$dir")
    done
    echo "== fuzz_$target for ${seconds}s, inputs: ${inputs[*]}"
    # rss_limit and timeout turn a runaway input into a finding instead of a
    # hung or killed run; -close_fd_mask keeps the targets' output short.
    # The limit leaves room for AddressSanitizer's own bookkeeping, which
    # grows through an hour's run (the stack of every new allocation path,
    # freed memory kept for reuse) while what a target holds stays small: at
    # 2 GiB the codec stopped after 36 minutes with 27 MB of live heap, 20 MB
    # of it libFuzzer's own, and the input it stopped at ran alone at ease.
    if ! "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -max_len=65536 -print_final_stats=1 -close_fd_mask=1 \
        -artifact_prefix="$findings/" "${inputs[@]}" 2>"$build/fuzz_$target.log"; then
        failed+=("$target")
        tail -n 40 "$build/fuzz_$target.log"
    else
        grep -E '^stat::(number_of_executed_units|new_units_added)|^Done' "$build/fuzz_$target.log"
    fi
done <"$seeds_file"

if [ ${#failed[@]} -gt 0 ]; then
    echo "findings in: ${failed[*]} (inputs under $build/findings/)" >&2
    exit 1
fi
echo "no findings"
