#!/usr/bin/env bash
# Runs every command of veltaro-cli over the same generated archives and keeps what each one
# wrote (standard output, errors, exit status, the PDF text, a checksum of each export), so
# that two builds can be compared after a change that must not change any output:
#   bash scripts/cli-snapshot.sh build /tmp/before   (before the change)
#   bash scripts/cli-snapshot.sh build /tmp/after    (after it)
#   diff -r /tmp/before /tmp/after
# Needs python3 and pdftotext.
set -u
B=$(cd "$1" && pwd); O=$2; rm -rf "$O"; mkdir -p "$O"; O=$(cd "$O" && pwd)
S=$(cd "$(dirname "$0")/.." && pwd)/src
D=$(mktemp -d); cd "$D"
"$B/bench/veltaro-gen" lavoratori 2000 Dipendenti.pro --seme 7 >/dev/null
"$B/bench/veltaro-gen" lavori 6000 2024.lav --persone 300 --seme 7 >/dev/null
G=$(dirname "$S")/scripts/random-cards.py
python3 "$G" "$S/schedules/ScheduleRecord.h" Orari.pro 300 1
python3 "$G" "$S/shifts/DailyShiftRecord.h" 2024.ore 300 2
python3 "$G" "$S/shifts/WeeklyShiftRecord.h" 2024.set 300 3
python3 "$G" "$S/projects/ProjectRecord.h" 2024.prg 200 4
C="$B/bin/veltaro-cli"
n=0
run() {
  n=$((n + 1))
  { "$C" "$@"; echo "rc=$?"; } >"$O/$n.out" 2>"$O/$n.err"
  echo "$*" >"$O/$n.cmd"
}
for f in Dipendenti.pro Orari.pro 2024.ore 2024.set 2024.prg 2024.lav; do
  run verifica $f; run trova $f; run esporta $f --file=$O/$f.xls; run stampa $f 3 $O/$f.pdf
done
run trova Dipendenti.pro --Cognome=Ro
run trova 2024.lav --Cognome=ro
run trova 2024.ore --Nome=turno
run controlla cf RSSMRA80A01H501U; run controlla iva 12345678903
run controlla iban IT60X0542811101000000123456; run controlla carta 4111111111111111
run scadenze Dipendenti.pro --oggi=01/06/2024
run riepilogo 2024.lav --dal=01/01/2024 --al=31/12/2024
run riepilogo 2024.lav --dal 01/03/2024 --al=30/06/2024 --cf=A
run statistiche 2024.lav --anno=2024
run scaduti 2024.prg --oggi=01/06/2024
run incompleti 2024.lav
run cerca Rossi --cartella=.
run cerca ro --cartella .
run rendiconto 2024.lav --codice=P001
run rendiconto 2024.lav --codice=p002 --dal=01/01/2024 --al=30/06/2024
run orari 2024.lav
run orari 2024.lav --dal=01/03/2024 --al=30/06/2024 --cf=A --riposo-giornaliero=10,5 --periodo=2
run rtf 2024.prg 2 $O/p.rtf
run nonesiste; run trova; run riepilogo 2024.lav --dal=99/99/2024 --al=01/01/2024
run --help; run --version; run trova --help
for x in "$O"/*.pdf; do pdftotext -layout "$x" "$x.txt" 2>/dev/null; rm -f "$x"; done
# The moment of printing is the one line that must differ.
sed -i "/Stampa eseguita in data/d" "$O"/*.txt
for x in "$O"/*.xls; do md5sum "$x" | cut -c1-32 >"$x.md5"; rm -f "$x"; done
sed -i "s#$D#DIR#g; s#$O#OUT#g" "$O"/*.out "$O"/*.err "$O"/*.cmd
rm -rf "$D"
