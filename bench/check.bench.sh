#!/usr/bin/env bash
# wg_check on a data directory of 30,000 unsettled bets in 64 categories, four wagers each (a
# bet file of 10 MB), against cat reading the same bet file. Best of five runs each, with the
# files in the page cache. Budget: under 100 ms, and within 3x of cat.
# Usage: check.bench.sh BUILD_DIR
set -u
source "$(dirname "$0")/timing.sh"
build=${1:-build/release}
bin=$(program_of "$build" wg_check) || { echo "check: $bin"; exit 1; }

bets=30000
scratch_in "$build"

python3 - "$work" "$bets" <<'PY'
import struct, sys
d, bets = sys.argv[1], int(sys.argv[2])
def scramble(b):
    b = bytearray(b)
    for i in range(len(b) - 1, 0, -1): b[i - 1] ^= b[i]
    b[-1] ^= b[0]
    return bytes(b)
players, cats = 8, 64
staked = [0.0] * players
rec = [bytearray(344) for _ in range(bets + 1)]
head, tail = [0] * cats, [0] * cats
for n in range(1, bets + 1):
    c = n % cats
    prev = tail[c]
    if prev: struct.pack_into("<h", rec[prev], 2, n)
    else: head[c] = n
    tail[c] = n
    # prevLink nextLink result firstContinuation kind category number author referee flags
    # state oddsFor oddsAgainst slotCount againstCount totalFor totalAgainst
    struct.pack_into("<9h2B4h2f", rec[n], 0, prev, 0, 0, 0, 0, c, n, 1, 2, 0, 2, 1, 1, 4, 0,
                     10.0, 0.0)
    for k in range(4):
        p, amount = (n + k) % players, 1.0 + k
        struct.pack_into("<hf", rec[n], 36 + 6 * k, p, amount)
        staked[p] += amount
    rec[n][126:143] = b"It rains tomorrow"
struct.pack_into("<2h", rec[0], 0, bets, cats)
struct.pack_into("<64h", rec[0], 4, *head)
struct.pack_into("<64h", rec[0], 132, *tail)
struct.pack_into("<h", rec[0], 264, bets)
open(f"{d}/wg_bets.dat", "wb").write(b"".join(rec))
names = struct.pack("<h", players) + b"".join(
    scramble(f"Player {p}".encode().ljust(40, b"\0") + struct.pack("<H2f", 0, 100.0, staked[p]))
    for p in range(players))
open(f"{d}/wg_names.dat", "wb").write(names)
open(f"{d}/wg_cats.dat", "wb").write(b"".join(
    f"{'Topic ' + str(c):<26}{c:2d}".encode() + b"\0\n" for c in range(cats)))
open(f"{d}/wg_setup.dat", "wb").write(scramble(bytes(24) + struct.pack("<Hf2x", 0xFFFF, 100.0)))
PY

reads=() checks=()
for _ in 1 2 3 4 5; do
  t0=$(ms); cat "$work/wg_bets.dat" > /dev/null; t1=$(ms)
  "$bin" "$work" > "$work/out"; status=$?; t2=$(ms)
  reads+=($(( t1 - t0 ))) checks+=($(( t2 - t1 )))
done
[ "$status" -eq 0 ] || { echo "check: wg_check found the bench data unsound:"; cat "$work/out"; exit 1; }

c=$(best "${reads[@]}") w=$(best "${checks[@]}")
(( c > 0 )) || c=1
echo "bet file: $bets bets, $(stat -c %s "$work/wg_bets.dat") bytes"
echo "cat:       $(( c / 1000 )).$(printf '%03d' $(( c % 1000 ))) ms"
echo "wg_check:  $(( w / 1000 )).$(printf '%03d' $(( w % 1000 ))) ms (budget 100 ms)"
awk -v w="$w" -v c="$c" 'BEGIN { printf "ratio:     %.2f (budget 3.00)\n", w / c }'
(( w <= 100000 && w <= 3 * c )) || { echo "check: over budget"; exit 1; }
