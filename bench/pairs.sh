# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by run.sh: whole processes timed in alternating pairs, so that a
# ratio stays meaningful while the machine's speed drifts (other builds, a
# loaded disk): each pair runs A and then B at once, and the ratio is taken
# pair by pair.

# pair_ratio RUNS COMMAND_A COMMAND_B: runs one warm-up pair, then RUNS pairs
# of the two commands (each a string, run by eval, its output thrown away),
# and prints "median_a median_b median_ratio min_ratio max_ratio", times in
# seconds. A command that fails ends the script.
pair_ratio() {
    local runs=$1 a=$2 b=$3 i t0 t1 t2
    local -a times_a=() times_b=() ratios=()
    eval "$a" >/dev/null 2>&1
    eval "$b" >/dev/null 2>&1
    for ((i = 0; i < runs; i++)); do
        t0=$EPOCHREALTIME
        eval "$a" >/dev/null 2>&1
        t1=$EPOCHREALTIME
        eval "$b" >/dev/null 2>&1
        t2=$EPOCHREALTIME
        times_a+=("$(awk -v s="$t0" -v e="$t1" 'BEGIN { printf "%.6f", e - s }')")
        times_b+=("$(awk -v s="$t1" -v e="$t2" 'BEGIN { printf "%.6f", e - s }')")
        ratios+=("$(awk -v x="${times_a[i]}" -v y="${times_b[i]}" 'BEGIN { printf "%.6f", x / y }')")
    done
    median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
    printf '%s %s %s %s %s\n' "$(median "${times_a[@]}")" "$(median "${times_b[@]}")" \
        "$(median "${ratios[@]}")" \
        "$(printf '%s\n' "${ratios[@]}" | sort -g | head -n 1)" \
        "$(printf '%s\n' "${ratios[@]}" | sort -g | tail -n 1)"
}

# goal FILE WHAT RATIO GOAL FLOOR: one line of the goals' table, kept in FILE
# and printed: the figure, the goal it is held against and what it is
# measured against.
goal() {
    local file=$1 what=$2 figure=$3 target=$4 floor=$5
    printf '%-34s %-14s goal %-8s against %s\n' "$what" "$figure" "$target" "$floor" | tee -a "$file"
}
