#!/usr/bin/env bash
# The import of a whole worker registry beside the export it comes from: veltaro-cli writes
# 20 000 generated workers with every field (esporta --tutti-i-campi), then imports that file
# into an empty data folder (importa, with its backup and its check of every value), round
# after round, and reports the median wall and processor times of each, their ratio (aim:
# the import at most 3 times the export) and the import's peak memory against the file's
# size (aim: under 10 times). Run after the build:
#
#   bench/import.sh [BUILD_DIR]        (default: build beside this folder)
#
# Environment: FORMAT (xlsx or csv, default xlsx), COUNT (default 20000), RUNS (default 5).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
cli=$build/bin/veltaro-cli
gen=$build/bench/veltaro-gen
format=${FORMAT:-xlsx}
count=${COUNT:-20000}
runs=${RUNS:-5}

for tool in "$cli" "$gen" /usr/bin/time; do
    [[ -x $tool ]] || { echo "manca $tool: compilare prima (cmake --build $build --target veltaro-cli veltaro-gen)" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/da"
"$gen" lavoratori "$count" "$work/da/Dipendenti.pro" --seme 1
sheet=$work/tutti.$format

# measure OUT COMMAND...: one run, its wall and processor seconds and peak memory (KB) into OUT.
measure() {
    local out=$1
    shift
    /usr/bin/time -f "%e %U %S %M" -o "$out" "$@" >/dev/null
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/export.txt"
: >"$work/import.txt"
for ((r = 0; r < runs; r++)); do
    measure "$work/one.txt" "$cli" esporta "$work/da/Dipendenti.pro" --tutti-i-campi --file="$sheet"
    cat "$work/one.txt" >>"$work/export.txt"
    rm -rf "$work/a"
    mkdir -p "$work/a"
    measure "$work/one.txt" "$cli" importa "$work/a/Dipendenti.pro" "$sheet"
    cat "$work/one.txt" >>"$work/import.txt"
done

bytes=$(stat -c %s "$sheet")
column() { awk -v c="$2" '{ print $c }' "$1" | median; }
cpu() { awk '{ print $2 + $3 }' "$1" | median; }
ew=$(column "$work/export.txt" 1)
iw=$(column "$work/import.txt" 1)
ec=$(cpu "$work/export.txt")
ic=$(cpu "$work/import.txt")
em=$(column "$work/export.txt" 4)
im=$(column "$work/import.txt" 4)
echo "$count lavoratori, $format di $((bytes / 1024)) KB, $runs giri, mediane"
printf 'esporta --tutti-i-campi  %6.2f s  (processore %5.2f s)  memoria %6d KB\n' "$ew" "$ec" "$em"
printf 'importa                  %6.2f s  (processore %5.2f s)  memoria %6d KB\n' "$iw" "$ic" "$im"
awk -v iw="$iw" -v ew="$ew" -v ic="$ic" -v ec="$ec" -v im="$im" -v b="$bytes" 'BEGIN {
    printf "importa / esporta: tempo %.2f, processore %.2f (obiettivo: al più 3)\n", iw / ew, ic / ec
    printf "memoria di importa / file: %.1f (obiettivo: meno di 10)\n", im * 1024 / b
}'
