#!/usr/bin/env bash
# Compaction of a notice file of one million records by `wg_alarm 0`, against a copy of the
# same file with cp (a real copy: no reflink). Three of every ten records are done, so the
# compaction rewrites the file. Best of three runs each, with the file in the page cache.
# Budget: the compaction no slower than the copy followed by an fsync of the copy, since the
# compaction fsyncs its file before the rename too; the plain copy is shown for reference.
# Usage: alarm.bench.sh BUILD_DIR
set -u
source "$(dirname "$0")/timing.sh"
build=${1:-build/release}
bin=$(program_of "$build" wg_alarm) || { echo "alarm: $bin"; exit 1; }

records=1000000
scratch_in "$build"

# Ten records of 19 bytes: amount text in 14 bytes, player 7, kind, CR LF.
for k in 0 1 2 3 4 5 6 7 8 9; do
  kind=W
  case $k in 2|5|8) kind=D ;; esac
  printf '%6.2f\0\0\0\0\0\0\0\0\x07\0%s\r\n' "$((k + 1))" "$kind"
done > "$work/block"
for _ in $(seq 17); do cat "$work/block" "$work/block" > "$work/twice"; mv "$work/twice" "$work/block"; done
head -c $((records * 19)) "$work/block" > "$work/master"
rm "$work/block"
mkdir "$work/data"

copy=() copysync=() compact=()
for _ in 1 2 3; do
  rm -f "$work/copy"
  t0=$(ms); cp --reflink=never "$work/master" "$work/copy"; t1=$(ms)
  sync "$work/copy"; t2=$(ms)
  copy+=($(( (t1 - t0) / 1000 ))) copysync+=($(( (t2 - t0) / 1000 )))

  cp --reflink=never "$work/master" "$work/data/wg_note.dat"
  sync "$work/data/wg_note.dat"
  t0=$(ms); WAGORA="$work/data" "$bin" -s 0 > /dev/null; t1=$(ms)
  compact+=($(( (t1 - t0) / 1000 )))
done

expected=$(( records / 10 * 7 * 19 ))
size=$(stat -c %s "$work/data/wg_note.dat")
[ "$size" -eq "$expected" ] || { echo "alarm: compacted file has $size bytes, not $expected"; exit 1; }

c=$(best "${copy[@]}") cs=$(best "${copysync[@]}") w=$(best "${compact[@]}")
(( c > 0 )) || c=1
echo "notice file: $records records, $(( records * 19 )) bytes, 30% done"
echo "cp:                ${c} ms"
echo "cp + fsync:        ${cs} ms"
echo "wg_alarm 0:        ${w} ms (includes its fsync)"
awk -v w="$w" -v c="$c" -v cs="$cs" 'BEGIN {
  printf "ratio to cp+fsync: %.2f (budget 1.00)\n", w / (cs > 0 ? cs : 1)
  printf "ratio to cp:       %.2f\n", w / c }'
within=OVER
(( w <= cs )) && within=ok
table_row "wg_alarm 0 on $records notices" "$w ms" "no slower than cp + sync" \
  "cp + sync $cs ms, $(ratio "$w" "$cs")" "$within"
[ "$within" = ok ] || { echo "alarm: over budget"; exit 1; }
