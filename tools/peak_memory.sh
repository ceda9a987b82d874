#!/usr/bin/env bash
# peak_memory.sh PROGRAM [MOVES...]: the peak resident memory (VmHWM) of "PROGRAM xboard" over a few
# normal searches with its default settings (all cores, the default time per move), in a temporary
# home folder. It sends "new", then each of MOVES for White (default: e2e4 g1f3 b1c3, which stay
# legal whatever Black answers), waits for the engine's answer to each, reads VmHWM from /proc and
# sends "quit". Prints the engine's moves and the peak; exits 1 when the engine gives no move.
#   tools/peak_memory.sh build/release/zandrell
set -euo pipefail
program=${1:?usage: peak_memory.sh PROGRAM [MOVES...]}
shift
moves=("$@")
[ ${#moves[@]} -eq 0 ] && moves=(e2e4 g1f3 b1c3)
# The default time control is 300 s for 40 moves, a little under 7 s a move; allow far more.
move_timeout=${PEAK_MOVE_TIMEOUT:-120}

home=$(mktemp -d "${TMPDIR:-/tmp}/zandrell-peak-home-XXXXXX")
coproc engine { HOME=$home exec "$program" xboard 2>/dev/null; }
pid=$engine_PID
out=${engine[0]}
in=${engine[1]}
cleanup() {
    kill "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT

# read_until PATTERN: the next line that matches the extended regular expression, or failure.
read_until() {
    local line
    while IFS= read -r -t "$move_timeout" -u "$out" line; do
        if [[ $line =~ $1 ]]; then
            echo "$line"
            return 0
        fi
    done
    return 1
}

read_until '^feature' >/dev/null || { echo "no feature line from $program xboard"; exit 1; }
echo new >&"$in"
answers=()
for move in "${moves[@]}"; do
    echo "$move" >&"$in"
    answer=$(read_until '^move ') || { echo "no answer to $move within $move_timeout s"; exit 1; }
    answers+=("$move ${answer#move }")
done
status=$(cat "/proc/$pid/status")
peak=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\).*/\1/p' <<<"$status")
cpus="$(getconf _NPROCESSORS_ONLN) online, $(nproc) of them for this run"
echo quit >&"$in"
wait "$pid" 2>/dev/null || true

echo "moves:      ${answers[*]}"
echo "CPUs:       $cpus"
echo "peak RSS:   $peak KiB ($(awk -v k="$peak" 'BEGIN { printf "%.1f", k / 1024 }') MiB, VmHWM of $program xboard)"
