#!/usr/bin/env bash
# soak.sh PROGRAM [GAMES] [options of soak.mjs...]: installs the referee (chess.js, into
# tools/soak/node_modules) when it is missing, then plays GAMES fast games of PROGRAM's xboard mode
# against Fairy-Max. Reports games played, illegal moves, crashes, hangs and peak memory; exits
# non-zero when there was an illegal move, a crash or a hang. Not part of CI.
#
# With --match it plays a timed match instead (tools/soak/match.mjs): both engines get the same
# "level" and real "time"/"otim", the openings of tools/soak/openings.txt are each played once with
# either colour, a flag fall loses. It reports Zandrell's wins, draws and losses besides. Options:
#   --level "MPS BASE INC"  the time control, as xboard's level command (default "40 0:40 0")
#   --parallel N            games at once (default 1), each with its own temporary home folder
#   --cores K               CPUs given to each game, both engines pinned to them with taskset
#                           (default 1; 0 runs unpinned); N x K CPUs must be there
#   --max-plies P           plies after which an open game is adjudicated a draw (default 200)
#   --hang-timeout S        seconds past its flag fall after which a silent engine hangs (default 30)
#   --openings FILE         the opening lines (default tools/soak/openings.txt)
# The output goes to soak-match/ beside PROGRAM. For example, 100 games at 40 moves in 40 s:
#   ./dev soak 100 --match --level "40 0:40 0" --parallel 5 --cores 2
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=${1:?usage: soak.sh PROGRAM [GAMES] [options]}
games=${2:-200}
shift $(( $# >= 2 ? 2 : 1 ))

if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The soak needs node and npm: sudo apt-get install -y nodejs npm"
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm
fi
fairymax=$(command -v fairymax || echo /usr/games/fairymax)
if [ ! -x "$fairymax" ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The soak needs Fairy-Max: sudo apt-get install -y fairymax"
        exit 1
    fi
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq fairymax
    fairymax=/usr/games/fairymax
fi
if [ ! -f "$here/node_modules/chess.js/package.json" ]; then
    echo "== installing the referee (chess.js) into tools/soak/node_modules"
    (cd "$here" && npm install --no-audit --no-fund --loglevel=error)
fi
out="$(dirname "$program")/soak"
for option in "$@"; do
    [ "$option" = --match ] && out="$(dirname "$program")/soak-match"
done
exec node "$here/soak.mjs" --program "$program" --fairymax "$fairymax" --games "$games" --out "$out" "$@"
