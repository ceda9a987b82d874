#!/usr/bin/env bash
# soak.sh PROGRAM [GAMES] [options of soak.mjs...]: installs the referee (chess.js, into
# tools/soak/node_modules) when it is missing, then plays GAMES fast games of PROGRAM's xboard mode
# against Fairy-Max. Reports games played, illegal moves, crashes, hangs and peak memory; exits
# non-zero when there was an illegal move, a crash or a hang. Not part of CI.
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
exec node "$here/soak.mjs" --program "$program" --fairymax "$fairymax" --games "$games" --out "$out" "$@"
