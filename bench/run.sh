#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the benchmarks of a build configured with -DPROTOKOL_BENCH=ON:
#   bench/run.sh build-bench
# Start-up of the form against a bare window of the same size (hyperfine), the
# peak memory of both (/usr/bin/time -v), the summation and the protocol files
# (Google Benchmark), one page drawn into a PDF and into the page image as whole
# processes (hyperfine, /usr/bin/time -v) and, where LibreOffice is installed,
# its PDF conversion of the same month's protocol file for comparison; the
# overview of 10,000 and 100,000 protocols as whole processes; the file of the
# international sunspot number (75,000 lines), and the overview of 10,000
# protocols compared with it against the same overview without. Each goal's
# ratio is measured in alternating whole-process pairs (pairs.sh) and listed
# at the end beside its goal. Results are also written into the build
# directory.
set -euo pipefail

if [ $# -ne 1 ]; then
    echo "usage: $0 <build-dir>" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
. "$here/pairs.sh"
goals=$build/bench_goals.txt
: >"$goals"
protokol=$build/src/app/protokol
startup=$build/bench/bench_startup
bare=$build/bench/bench_bare_window
label=$build/bench/bench_label_window
summation=$build/bench/bench_summation
files=$build/bench/bench_files
page=$build/bench/bench_page
readmemory=$build/bench/bench_readmemory
overview=$build/bench/bench_overview
network=$build/bench/bench_network
international=$build/bench/bench_international
for exe in "$startup" "$bare" "$label" "$summation" "$files" "$page" "$readmemory" "$overview" "$network" \
    "$international" "$protokol"; do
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

# ratio_figure "median_a median_b ratio min max" UNIT: "1.42 × (1.30 to 1.61)".
ratio_figure() {
    awk -v r="$1" 'BEGIN { split(r, f, " "); printf "%.2f x (%.2f to %.2f)", f[3], f[4], f[5] }'
}

echo
echo "== Start-up in alternating pairs with the bare window, offscreen and on an X server"
# Beside it, the floor under any window with text: the same bare window with
# one label in the form's font, which pays for Qt's font database and one font.
pairs=$(pair_ratio 20 "$startup" "$bare")
echo "offscreen: form / bare window, median of 20 pairs: $(ratio_figure "$pairs")"
offscreen_pairs=$pairs
offscreen_floor=$(pair_ratio 20 "$label" "$bare")
echo "offscreen: one label / bare window (the floor), median of 20 pairs: $(ratio_figure "$offscreen_floor")"
# On the xcb platform under Xvfb with a window manager, as on a desktop; the
# desktop tests' script starts the server and skips where none can start.
xcb_out=$(sh "$here/../tests/desktop/xserver.sh" 1366x768 \
    bash -c '. "$1"; pair_ratio 20 "$2" "$3"; pair_ratio 20 "$4" "$3"' pairs "$here/pairs.sh" \
    "$startup" "$bare" "$label") || true
xcb_pairs=$(printf '%s\n' "$xcb_out" | tail -n 2 | head -n 1)
xcb_floor=$(printf '%s\n' "$xcb_out" | tail -n 1)
case $xcb_floor in
    SKIP:* | "") echo "xcb: skipped (${xcb_floor:-no X server})"; xcb_pairs= xcb_floor= ;;
    *) echo "xcb: form / bare window, median of 20 pairs: $(ratio_figure "$xcb_pairs")"
       echo "xcb: one label / bare window (the floor), median of 20 pairs: $(ratio_figure "$xcb_floor")" ;;
esac

echo
echo "== Start-up in a folder of 100,000 protocol files"
# A central office's archive. The start looks at every entry's time to find
# the newest protocol; the floor is listing the folder with one look at each
# entry (bench_startup --list), which no start in that folder can go below.
archive=$(mktemp -d)
empty=$(mktemp -d)
trap 'rm -rf "$archive" "$empty"' EXIT
"$startup" --fill "$archive" 100000
hyperfine --style basic -N --warmup 3 --runs 20 \
    --export-csv "$build/bench_startup_archive.csv" \
    -n empty-folder "$startup $empty" \
    -n archive-100000 "$startup $archive" \
    -n list-only "$startup --list $archive"
awk -F, '
    $1 == "empty-folder"   { empty = $2 }
    $1 == "archive-100000" { archive = $2 }
    $1 == "list-only"      { list = $2 }
    END {
        printf "empty folder %.1f ms, 100,000 files %.1f ms: %.2f x the empty folder\n",
               empty * 1000, archive * 1000, archive / empty
        printf "floor: the empty start plus listing with one look at each entry, %.2f x\n",
               (empty + list) / empty
    }' "$build/bench_startup_archive.csv" | tee "$build/bench_startup_archive.txt"
rm -rf "$archive" "$empty"
trap - EXIT

# Maximum resident set size in KiB of each of $memory_runs runs of the command
# (a program and its arguments); prints "median max".
peak_rss() {
    local log=$build/bench_time.txt out=$build/bench_time_output.txt sizes=()
    for _ in $(seq "$memory_runs"); do
        if ! /usr/bin/time -v -o "$log" "$@" >"$out" 2>&1; then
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

echo
echo "== Save and reopen a full month"
"$files" --benchmark_out="$build/bench_files.json" --benchmark_out_format=json

echo
echo "== The overview of a network: 151 stations over eleven years, 19,932 protocol files"
"$network" --benchmark_out="$build/bench_network.json" --benchmark_out_format=json

echo "== The archive overview of 10,000 protocol files, against reading their bytes alone"
"$overview" --benchmark_out="$build/bench_overview.json" --benchmark_out_format=json

echo
echo "== The file of the international sunspot number, 75,000 lines"
"$international" --benchmark_out="$build/bench_international.json" --benchmark_out_format=json

echo
echo "== Reopening and restoring the largest files of the worst shapes"
# The largest file any reader takes, made of one byte or one line end over
# and over: the reader may keep only 40 lines of 22 fields of it. Beside them
# protocols with one line as long as the file allows (a 15 MiB station name,
# the caption row and ";" up to the size read), one with every line as long
# as a protocol's line may be, and a full month as the yardstick. Each is
# reopened ("Oprava") and restored (the start-up header), by the readers
# alone and through the form up to the window painted.
worst=$(mktemp -d)
size=$((16 * 1024 * 1024))
head -c "$size" /dev/zero | tr '\0' ';' >"$worst/semicolons.csv"
head -c "$size" /dev/zero | tr '\0' '\n' >"$worst/linefeeds.csv"
# yes ends on the broken pipe once head has enough; that is no failure.
{ yes ';' || true; } | head -c "$size" >"$worst/semicolon-lines.csv"
{ yes $'\r' || true; } | head -c "$size" >"$worst/crlf.csv"
head -c "$size" /dev/zero | tr '\0' 'a' >"$worst/letters.csv"
"$readmemory" --make "$worst"
for mode in reopen restore form-reopen form-restore; do
    for file in "$worst"/*.csv; do
        "$readmemory" "$mode" "$file"
    done
done | tee "$build/bench_readmemory.txt"
rm -rf "$worst"

# Scratch space for the pages, the protocol file and the spreadsheet's profile.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

echo
echo "== One page as a whole process: start, fill the month, draw, save, end"
hyperfine --style basic -N --warmup 3 --runs 10 \
    --export-json "$build/bench_page.json" \
    --export-markdown "$build/bench_page.md" \
    --export-csv "$build/bench_page.csv" \
    -n page-pdf "$page pdf $scratch/page.pdf" \
    -n page-image "$page image $scratch/page.bmp" \
    -n month-only "$page month"

echo
echo "== Peak memory of the page processes ($memory_runs runs each)"
{
    for what in pdf image month; do
        case $what in
            pdf) rss=$(peak_rss "$page" pdf "$scratch/page.pdf") ;;
            image) rss=$(peak_rss "$page" image "$scratch/page.bmp") ;;
            month) rss=$(peak_rss "$page" month) ;;
        esac
        read -r median max <<<"$rss"
        awk -v w="$what" -v m="$median" -v x="$max" 'BEGIN {
            printf "page %-5s median %.1f MiB, max %.1f MiB\n", w, m / 1024, x / 1024
        }'
    done
} | tee "$build/bench_page_memory.txt"

echo
echo "== The page into a PDF against only starting and filling the month, in alternating pairs"
pdf_pairs=$(pair_ratio 20 "$page pdf $scratch/page.pdf" "$page month")
echo "page into a PDF / start and fill, median of 20 pairs: $(ratio_figure "$pdf_pairs")"

echo
echo "== The overview as a whole process against cat of the same files, in alternating pairs"
# The folder's files read by the program's overview (protokol --prehled), and
# read by cat: the overview cannot take less than reading its files.
"$page" archive "$scratch/archive" 10000
overview_pairs=$(pair_ratio 10 "$protokol --prehled $scratch/archive --csv $scratch/overview.csv" \
    "cat $scratch/archive/*.csv")
echo "10,000 files: overview / cat, median of 10 pairs: $(ratio_figure "$overview_pairs")"
# The same overview compared with the international number (--silso), the
# file read as well, against the overview alone.
"$international" --make "$scratch/SN_d_tot_V2.0.csv"
silso_pairs=$(pair_ratio 20 \
    "$protokol --prehled $scratch/archive --silso $scratch/SN_d_tot_V2.0.csv --csv $scratch/overview.csv" \
    "$protokol --prehled $scratch/archive --csv $scratch/overview.csv")
echo "10,000 files: overview with --silso / without, median of 20 pairs: $(ratio_figure "$silso_pairs")"
"$page" archive "$scratch/archive" 100000
overview_rss=$(peak_rss "$protokol" --prehled "$scratch/archive" --csv "$scratch/overview.csv")
read -r overview_median overview_max <<<"$overview_rss"
awk -v m="$overview_median" -v x="$overview_max" 'BEGIN {
    printf "100,000 files: peak memory median %.1f MiB, max %.1f MiB\n", m / 1024, x / 1024
}' | tee "$build/bench_overview_memory.txt"
rm -rf "$scratch/archive"

# LibreOffice is no dependency of ours: it is only the yardstick, used when it
# happens to be installed (Debian: libreoffice-calc-nogui).
echo
office=$(command -v soffice || command -v libreoffice || true)
office_pairs=
if [ -z "$office" ]; then
    echo "== Spreadsheet comparison skipped: LibreOffice (soffice) is not installed"
else
    echo "== Spreadsheet comparison: $("$office" --version 2>/dev/null | head -n 1)"
    protocol=$scratch/protocol.csv
    "$page" csv "$protocol"
    # A private profile, so that no user's settings are read or changed. The file
    # is Windows-1250 with ";" between the fields: CSV filter options 59 (";"),
    # 34 ('"' around texts) and 33, LibreOffice's number for Windows-1250 (76
    # would be UTF-8).
    convert="$office -env:UserInstallation=file://$scratch/office-profile --headless \
    --infilter=CSV:59,34,33 --convert-to pdf --outdir $scratch/office $protocol"
    # The warm-up also creates the profile, which only a first start has to do.
    hyperfine --style basic -N --warmup 1 --runs 3 \
        --export-json "$build/bench_office.json" \
        --export-markdown "$build/bench_office.md" \
        --export-csv "$build/bench_office.csv" \
        -n spreadsheet-pdf "$convert"

    # Against the mean of our page into a PDF from above.
    awk -F, '
        $1 == "spreadsheet-pdf" { office = $2 }
        $1 == "page-pdf"        { ours = $2 }
        END {
            printf "spreadsheet %.0f ms, our page into a PDF %.1f ms: the spreadsheet takes %.0f x as long\n",
                   office * 1000, ours * 1000, office / ours
        }' "$build/bench_office.csv" "$build/bench_page.csv"

    memory_runs=3
    # /usr/bin/time reports the largest process of the tree it waited for, which
    # is the office's own process behind its start script.
    # shellcheck disable=SC2086 # the command is split into its words on purpose
    rss=$(peak_rss $convert)
    read -r median max <<<"$rss"
    awk -v m="$median" -v x="$max" -v runs="$memory_runs" 'BEGIN {
        printf "spreadsheet peak memory median %.1f MiB, max %.1f MiB (%d runs)\n",
               m / 1024, x / 1024, runs
    }' | tee "$build/bench_office_memory.txt"
    pages=$(grep -ao '/Type */Page[^s]' "$scratch/office/protocol.pdf" | wc -l)
    echo "the spreadsheet's PDF has $pages page(s), ours 1"
    # The spreadsheet against our page, in alternating pairs as the other goals.
    office_pairs=$(pair_ratio 3 "$convert" "$page pdf $scratch/page.pdf")
    echo "spreadsheet / our page into a PDF, median of 3 pairs: $(ratio_figure "$office_pairs")"
fi

# goal_line WHAT PAIRS GOAL FLOOR: a ratio of pair_ratio's line beside its goal.
goal_line() {
    if [ -z "$2" ]; then
        goal "$goals" "$1" "skipped" "$3" "$4"
    else
        goal "$goals" "$1" "$(awk -v r="$2" 'BEGIN { split(r, f, " "); printf "%.2f x", f[3] }')" "$3" "$4"
    fi
}

echo
echo "== Goals (median ratios of alternating whole-process pairs)"
goal_line "start-up, offscreen" "$offscreen_pairs" "<= 1.5 x" "a bare window of the form's size"
goal_line "start-up, xcb (Xvfb, openbox)" "$xcb_pairs" "<= 1.2 x" "a bare window of the form's size"
goal_line "  floor: one label, offscreen" "$offscreen_floor" "-" "the same bare window"
goal_line "  floor: one label, xcb" "$xcb_floor" "-" "the same bare window"
goal_line "page into a PDF" "$pdf_pairs" "<= 1.6 x" "starting and filling the month"
goal_line "LibreOffice's PDF / ours" "$office_pairs" ">= 40 x" "our page into a PDF"
goal_line "overview of 10,000 files" "$overview_pairs" "<= 2.5 x" "cat of the same files"
goal_line "overview with --silso" "$silso_pairs" "<= 1.2 x" "the overview without it"
goal "$goals" "overview of 100,000 files" \
    "$(awk -v m="$overview_median" 'BEGIN { printf "%.1f MiB", m / 1024 }')" "<= 64 MiB" \
    "peak memory (maximum resident set size)"
