#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz/run_test.sh RUN_SH SEEDS_TXT
#
# Checks fuzz/run.sh against the input folders a build lists (SEEDS_TXT):
# every listed folder is there and holds inputs, and run.sh hands each one to
# its target (stand-ins here, which say what they were given); a folder that
# is not there ends the run with a failure instead of being passed over.
set -euo pipefail
run=${1:?run.sh}
seeds=${2:?seeds.txt}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

make_build() {
    mkdir -p "$1/fuzz"
    cp "$2" "$1/fuzz/seeds.txt"
    while IFS=$'\t' read -r -a fields; do
        cat >"$1/fuzz/fuzz_${fields[0]}" <<'TARGET'
#!/bin/sh
for argument in "$@"; do
    case $argument in
    -*) ;;
    *) echo "input $argument" ;;
    esac
done
TARGET
        chmod +x "$1/fuzz/fuzz_${fields[0]}"
    done <"$2"
}

make_build "$work/build" "$seeds"
"$run" "$work/build" 1 >"$work/out.txt" 2>"$work/err.txt" || fail "run.sh failed: $(cat "$work/err.txt")"
targets=0
while IFS=$'\t' read -r -a fields; do
    target=${fields[0]}
    targets=$((targets + 1))
    [ ${#fields[@]} -ge 2 ] || fail "$target has no input folder"
    # The target's section of the output: its inputs, one a line.
    section=$(awk -v t="== fuzz_$target " 'index($0, t) == 1 { on = 1; next } /^== / { on = 0 } on' \
        "$work/out.txt")
    for dir in "${fields[@]:1}"; do
        [ -d "$dir" ] || fail "$target: the listed folder $dir is no folder"
        [ -n "$(ls -A "$dir")" ] || fail "$target: the folder $dir holds no input"
        printf '%s\n' "$section" | grep -Fqx "input $dir" || fail "$target: $dir was not read"
    done
    printf '%s\n' "$section" | grep -Fqx "input $work/build/corpus/$target" ||
        fail "$target: its corpus was not read"
done <"$seeds"
[ "$targets" -gt 0 ] || fail "no target in $seeds"

# A folder that is not there is a failure, named.
printf 'codec\t%s\n' "$work/missing" >"$work/missing-seeds.txt"
make_build "$work/broken" "$work/missing-seeds.txt"
if "$run" "$work/broken" 1 >"$work/out2.txt" 2>"$work/err2.txt"; then
    fail "run.sh went on without $work/missing"
fi
grep -Fq "$work/missing" "$work/err2.txt" || fail "run.sh did not name the missing folder"
echo "run.sh reads every input folder of $targets targets"
