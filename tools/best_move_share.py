#!/usr/bin/env python3
"""best_move_share.py LOG-OR-FOLDER... [--list]: of the moves Zandrell played, the share that was the
best move at neither the last finished depth of its search nor the interrupted depth after it.

Reads xboard logs written at the fine level (~/.zandrell/xboard.log, or the logs/round-N.log that the
soak match keeps of each game); a folder stands for the *.log files in it. The engine logs each
depth of a search as

    Search N, depth D finished: e2e4 32/8 d2d4 20/8 ...       (move score/score depth, list order)
    Search N, depth D interrupted: ...                        (a depth cut short by the stop)
    Search N ended at depth D, selected: e2e4

and the xboard front-end the move it sends ("Sending to xboard -> move e2e4", castling as O-O or
O-O-O). A move played is the selected move of the latest search that ended with it and is not yet
taken. Its search's best
moves are those with the highest score in the last finished depth, and, in the interrupted depth,
those with the highest score among the moves that carry that depth's score (none when no move
did). A move counts as off when it is among neither. --list names each off move.
Exit status 2 on a wrong argument or when no file holds the engine's depth lines.
"""

import os
import re
import sys

DEPTH = re.compile(r"Search (\d+), depth (\d+) (finished|interrupted):(.*)$")
ENDED = re.compile(r"Search (\d+) ended at depth (\d+), selected: (\S+)")
SENT = re.compile(r"Sending to xboard -> move (\S+)")
NEW_GAME = re.compile(r"Getting from XBoard <- new\s*$")
CASTLING = {"O-O": {"e1g1", "e8g8"}, "O-O-O": {"e1c1", "e8c8"}}


def parse_list(text):
    """[(move, score, score depth)] of a depth line's list."""
    words = text.split()
    moves = []
    for i in range(0, len(words) - 1, 2):
        score, _, depth = words[i + 1].partition("/")
        moves.append((words[i], int(score), int(depth)))
    return moves


def best_moves(moves, depth):
    """The moves of the highest score among those scored at depth."""
    scored = [(m, s) for m, s, d in moves if d == depth]
    if not scored:
        return set()
    top = max(s for _, s in scored)
    return {m for m, s in scored if s == top}


class Search:
    def __init__(self):
        self.finished = None  # (depth, list) of the last finished depth
        self.interrupted = None  # (depth, list) of the depth cut short
        self.selected = None
        self.ended_depth = None


def read_log(path):
    """[(game, move, search or None)] for every move played in the log."""
    searches = {}
    ended = []  # searches that ended, oldest first, not yet matched to a move sent
    played = []
    game = 0
    with open(path, encoding="utf-8", errors="replace") as log:
        for line in log:
            if NEW_GAME.search(line):
                game += 1
                continue
            m = DEPTH.search(line)
            if m:
                search = searches.setdefault(m.group(1), Search())
                entry = (int(m.group(2)), parse_list(m.group(4)))
                if m.group(3) == "finished":
                    search.finished = entry
                else:
                    search.interrupted = entry
                continue
            m = ENDED.search(line)
            if m:
                search = searches.setdefault(m.group(1), Search())
                search.selected = m.group(3)
                search.ended_depth = int(m.group(2))
                ended.append(search)
                continue
            m = SENT.search(line)
            if m:
                # the front-end sends castling as O-O and O-O-O, the engine logs the king's move
                forms = CASTLING.get(m.group(1), {m.group(1)})
                match = None
                for i in range(len(ended) - 1, -1, -1):
                    if ended[i].selected in forms:
                        match = ended.pop(i)
                        break
                played.append((game, match.selected if match else m.group(1), match))
    return played, bool(searches)


def judge(search, move):
    """'off', 'best' or 'unknown' (no search found, or no depth finished)."""
    if search is None or (search.finished is None and search.interrupted is None):
        return "unknown"
    best = set()
    if search.finished is not None:
        depth, moves = search.finished
        best |= best_moves(moves, depth)
    if search.interrupted is not None:
        depth, moves = search.interrupted
        best |= best_moves(moves, depth)
    return "best" if move in best else "off"


def files_of(arguments):
    paths = []
    for argument in arguments:
        if os.path.isdir(argument):
            paths += sorted(
                (os.path.join(argument, name) for name in os.listdir(argument) if name.endswith(".log")),
                key=lambda p: [int(t) if t.isdigit() else t for t in re.split(r"(\d+)", p)],
            )
        elif os.path.isfile(argument):
            paths.append(argument)
        else:
            raise SystemExit(f"best_move_share.py: no such file or folder: {argument}")
    return paths


def main(argv):
    listing = "--list" in argv
    arguments = [a for a in argv if a != "--list"]
    if not arguments or any(a.startswith("-") for a in arguments):
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    totals = {"best": 0, "off": 0, "unknown": 0}
    with_depths = 0
    for path in files_of(arguments):
        played, has_depths = read_log(path)
        with_depths += 1 if has_depths else 0
        counts = {"best": 0, "off": 0, "unknown": 0}
        for game, move, search in played:
            verdict = judge(search, move)
            counts[verdict] += 1
            if listing and verdict == "off":
                finished = search.finished[0] if search.finished else "-"
                interrupted = search.interrupted[0] if search.interrupted else "-"
                print(f"{path}: game {game}: {move} (last finished depth {finished}, interrupted {interrupted})")
        judged = counts["best"] + counts["off"]
        share = f"{100.0 * counts['off'] / judged:.1f} %" if judged else "-"
        print(f"{path}: {len(played)} moves played, {counts['off']} off the best ({share})"
              + (f", {counts['unknown']} without a depth" if counts["unknown"] else ""))
        for key in totals:
            totals[key] += counts[key]
    if with_depths == 0:
        print("no file holds the engine's depth lines: is the log at the fine level?", file=sys.stderr)
        return 2
    judged = totals["best"] + totals["off"]
    share = f"{100.0 * totals['off'] / judged:.1f} %" if judged else "-"
    print(f"total: {judged + totals['unknown']} moves played, {totals['off']} at neither the last finished "
          f"depth's best nor the interrupted depth's ({share} of {judged} judged)"
          + (f", {totals['unknown']} without a depth" if totals["unknown"] else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
