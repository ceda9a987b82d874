// The timed match of the soak: Zandrell's xboard mode against Fairy-Max under one time control,
// spoken to as an xboard interface speaks to its engines. Both receive the same "level"; before each
// of its moves an engine gets "time" (its own clock) and "otim" (the other's), in centiseconds. The
// referee keeps both clocks: a side whose clock runs out has lost on time, whatever it then plays.
// Every move is checked by chess.js, whose verdict ends a game (mate, stalemate, threefold
// repetition, fifty moves, insufficient material); a game still open after --max-plies is
// adjudicated a draw.
//
// Openings come from a committed list (openings.txt); each line is played twice, Zandrell taking
// either colour once. Zandrell's xboard mode knows neither "force" nor "setboard" and answers every
// move it reads, so it is handed the moves of the game as one burst on its first turn, under "st 1"
// up to the last, which follows the "level" again: each move but the last starts a one-second
// search that the next move makes stale (the game controller drops a result of a game that changed
// under it); only the search of the last move plays.
//
// Games run --parallel at once, each on its own --cores CPUs (taskset) and with its own temporary
// home folder, so settings and logs stay apart. Zandrell's xboard mode has no "cores" command and no
// thread setting (its search starts a worker for every core the machine has), so the CPU set is
// what limits it; both engines of a game share the set, and only one thinks at a time. Should
// Zandrell announce "smp=1" in its feature line, it is also sent "cores N".
//
// Each game's engine log is kept: Zandrell runs with its log at the fine level (which records
// every depth's root list and the move each search selected), and the part of xboard.log that a
// game wrote goes to logs/round-N.log in the output folder, for tools/best_move_share.py.
//
// Zandrell's score counts a crash, a hang, an illegal move or a false claim as a loss; a game that
// Fairy-Max spoils is left unfinished and out of the score.

import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, appendFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import { performance } from 'node:perf_hooks';
import { Chess } from 'chess.js';
import { EngineExit, EngineProcess, RESULT_LINE, checkAnnouncedResult, findMove, refereeResult } from './engine.mjs';

const here = dirname(fileURLToPath(import.meta.url));

// "MPS BASE INC" as xboard's level command has them: BASE is minutes or minutes:seconds, INC seconds.
export function parseLevel(text) {
  const words = text.trim().split(/\s+/);
  const match = /^(\d+)(?::(\d+))?$/.exec(words[1] || '');
  if (words.length !== 3 || !/^\d+$/.test(words[0]) || !match || !/^\d+(\.\d+)?$/.test(words[2])) {
    throw new Error(`a level is "MPS BASE INC", for example "40 0:40 0", not "${text}"`);
  }
  const baseMs = (Number(match[1]) * 60 + Number(match[2] || 0)) * 1000;
  if (baseMs <= 0) throw new Error(`the level "${text}" gives no time`);
  return { text: words.join(' '), moves: Number(words[0]), baseMs, incMs: Number(words[2]) * 1000 };
}

// The opening lines of a file, each checked by chess.js: { name, moves (chess.js verbose moves) }.
export function readOpenings(file) {
  const openings = [];
  readFileSync(file, 'utf8').split('\n').forEach((raw, index) => {
    const line = raw.trim();
    if (line === '' || line.startsWith('#')) return;
    const [movetext, name = ''] = line.split('|').map((part) => part.trim());
    const chess = new Chess();
    const moves = movetext.split(/\s+/).map((san) => {
      try {
        return chess.move(san);
      } catch {
        throw new Error(`${file}:${index + 1}: "${san}" is not a legal move in ${chess.fen()}`);
      }
    });
    if (refereeResult(chess) !== null) throw new Error(`${file}:${index + 1}: the opening ends the game`);
    openings.push({ name: name || movetext, moves });
  });
  if (openings.length === 0) throw new Error(`${file} holds no opening`);
  return openings;
}

// The CPUs this process may run on, in order.
function allowedCpus() {
  try {
    const status = readFileSync('/proc/self/status', 'utf8');
    const list = (status.match(/^Cpus_allowed_list:\s*(\S+)/m) || [])[1];
    const cpus = [];
    for (const range of list.split(',')) {
      const [from, to = from] = range.split('-').map(Number);
      for (let cpu = from; cpu <= to; cpu++) cpus.push(cpu);
    }
    if (cpus.length > 0) return cpus;
  } catch {
    // no /proc: fall through
  }
  return null;
}

const coordinate = (move) => move.from + move.to + (move.promotion || '');
const other = (colour) => (colour === 'w' ? 'b' : 'w');

export async function runMatch(options) {
  const level = parseLevel(options.level);
  const openings = readOpenings(options.openings || join(here, 'openings.txt'));
  const parallel = Math.max(1, Math.floor(options.parallel));
  const cores = Math.max(0, Math.floor(options.cores));
  let cpuSets = new Array(parallel).fill(null);
  if (cores > 0) {
    const cpus = allowedCpus();
    try {
      execFileSync('taskset', ['-c', '0', 'true']);
    } catch {
      console.error('The match pins each game to its CPUs with taskset (util-linux); use --cores 0 to run unpinned');
      return 2;
    }
    if (cpus === null || cpus.length < parallel * cores) {
      console.error(`--parallel ${parallel} with --cores ${cores} needs ${parallel * cores} CPUs; ` +
        `${cpus ? cpus.length : 'an unknown number'} are there`);
      return 2;
    }
    cpuSets = cpuSets.map((_, slot) => cpus.slice(slot * cores, (slot + 1) * cores).join(','));
  }

  const out = options.out || mkdtempSync(join(tmpdir(), 'zandrell-match-out-'));
  mkdirSync(out, { recursive: true });
  const pgnFile = join(out, 'match.pgn');
  const problemsFile = join(out, 'match-problems.txt');
  writeFileSync(pgnFile, '');
  writeFileSync(problemsFile, '');
  const logsDir = join(out, 'logs');
  rmSync(logsDir, { recursive: true, force: true });
  mkdirSync(logsDir, { recursive: true });

  const figures = {
    games: 0, plies: 0, zandrellMoves: 0, wins: 0, draws: 0, losses: 0, unfinished: 0,
    illegalZandrell: 0, illegalFairymax: 0, crashes: 0, hangs: 0, outOfTurn: 0, resultDisagreements: 0,
    fairymaxFailures: 0, restarts: 0, peakKiB: 0, terminations: new Map(), zandrellThinkMs: 0,
  };
  const countTermination = (why) => figures.terminations.set(why, (figures.terminations.get(why) || 0) + 1);
  const schedule = [];
  for (let game = 0; game < options.games; game++) {
    const opening = openings[Math.floor(game / 2) % openings.length];
    schedule.push({ round: game + 1, opening, zandrellWhite: game % 2 === 0 });
  }
  let nextGame = 0;
  const began = performance.now();
  const seconds = () => Math.round((performance.now() - began) / 1000);
  const slots = [];

  const playSlot = async (slotIndex) => {
    const cpus = cpuSets[slotIndex];
    const home = mkdtempSync(join(tmpdir(), `zandrell-match-home-${slotIndex}-`));
    const env = { ...process.env, HOME: home };
    const slot = { transcript: [], zandrell: null, fairymax: null, smp: false };
    slots.push(slot);
    // A first run writes the default settings, whose log level then goes to FINE.
    const logFile = join(home, '.zandrell', 'xboard.log');
    const settingsFile = join(home, '.zandrell', 'xboard-0.4.xml');
    try {
      execFileSync(options.program, ['xboard'], { env, input: 'quit\n', stdio: ['pipe', 'ignore', 'ignore'], timeout: 10000 });
      const settings = readFileSync(settingsFile, 'utf8');
      const fine = settings.replace(/(NAME="LOG_LEVEL" VALUE=")[A-Z]+"/, '$1FINE"');
      if (fine === settings && !/NAME="LOG_LEVEL" VALUE="FINE"/.test(settings)) throw new Error('no LOG_LEVEL setting');
      writeFileSync(settingsFile, fine);
    } catch (error) {
      console.log(`  slot ${slotIndex}: the engine log stays at its default level (${error.message})`);
    }
    let logKept = existsSync(logFile) ? readFileSync(logFile).length : 0;
    const keepLog = (round) => {
      if (!existsSync(logFile)) return;
      const log = readFileSync(logFile);
      writeFileSync(join(logsDir, `round-${round}.log`), log.subarray(Math.min(logKept, log.length)));
      logKept = log.length;
    };
    const spawnPinned = (name, program, args) => {
      const [command, commandArgs] = cpus === null ? [program, args] : ['taskset', ['-c', cpus, program, ...args]];
      return new EngineProcess(name, command, commandArgs, env, slot.transcript);
    };
    const noteMemory = () => {
      const memory = slot.zandrell && slot.zandrell.memory();
      if (memory) figures.peakKiB = Math.max(figures.peakKiB, memory.peak, memory.rss);
    };
    const startZandrell = async () => {
      noteMemory();
      slot.zandrell = spawnPinned('zandrell', options.program, ['xboard']);
      const feature = await slot.zandrell.nextLine((l) => l.startsWith('feature'), 10000);
      if (feature === null) throw new Error('Zandrell wrote no feature line');
      slot.smp = /\bsmp=1\b/.test(feature);
      if (slot.smp && cores > 0) slot.zandrell.send(`cores ${cores}`);
    };
    const startFairymax = async () => {
      slot.fairymax = spawnPinned('fairymax', options.fairymax, []);
      slot.fairymax.send('xboard');
      slot.fairymax.send('protover 2');
      if ((await slot.fairymax.nextLine((l) => l.includes('done=1'), 10000)) === null) {
        throw new Error('Fairy-Max did not finish its features');
      }
    };
    await startZandrell();
    await startFairymax();
    const sampler = setInterval(noteMemory, 250);

    while (nextGame < schedule.length) {
      const { round, opening, zandrellWhite } = schedule[nextGame++];
      const transcript = slot.transcript;
      transcript.length = 0;
      const problem = (text) => {
        appendFileSync(problemsFile, `== round ${round} (${opening.name}): ${text}\n${transcript.join('\n')}\n\n`);
        console.log(`  round ${round}: ${text}`);
      };
      const zandrellColour = zandrellWhite ? 'w' : 'b';
      const chess = new Chess();
      const history = []; // coordinate moves of the game so far
      const sans = [];
      for (const move of opening.moves) {
        chess.move(move);
        history.push(coordinate(move));
      }
      const clock = { w: level.baseMs, b: level.baseMs };
      // Moves made by each side, the opening's included, for the time control's move count.
      const made = { w: 0, b: 0 };
      opening.moves.forEach((move) => made[move.color]++);
      const fed = { zandrell: 0, fairymax: 0 };
      let fairymaxStarted = false;
      let result = null; // '1-0', '0-1', '1/2-1/2' or '*'
      let why = '';
      const lose = (colour) => (colour === 'w' ? '0-1' : '1-0');

      try {
        const { zandrell, fairymax } = slot;
        zandrell.lines.length = 0;
        zandrell.send('new');
        zandrell.send(`level ${level.text}`);
        fairymax.send('new');
        fairymax.send(`level ${level.text}`);
        fairymax.send('easy');
        fairymax.send('force');
        fairymax.send(`ping ${round}`);
        if ((await fairymax.nextLine((l) => l === `pong ${round}`, 10000)) === null) {
          throw new Error('Fairy-Max does not answer ping');
        }

        while (result === null) {
          const turn = chess.turn();
          const zandrellToMove = turn === zandrellColour;
          const mover = zandrellToMove ? zandrell : fairymax;
          const moverName = zandrellToMove ? 'zandrell' : 'fairymax';
          // Whatever an engine wrote while it was not to move is left over from its last move
          // (a result line after it, say); a move among it is a move out of turn.
          const leftover = mover.lines.splice(0);
          if (leftover.some((l) => l.startsWith('move '))) {
            if (zandrellToMove) figures.outOfTurn++;
            else figures.fairymaxFailures++;
            problem(`${moverName} moved while its opponent was to move: ${leftover.join(' | ')}`);
            result = zandrellToMove ? lose(zandrellColour) : '*';
            why = 'move out of turn';
            break;
          }
          const sendClocks = () => {
            mover.send(`time ${Math.max(0, Math.round(clock[turn] / 10))}`);
            mover.send(`otim ${Math.max(0, Math.round(clock[other(turn)] / 10))}`);
          };
          const pending = history.slice(fed[moverName]);
          fed[moverName] = history.length;
          if (zandrellToMove) {
            if (pending.length > 1) {
              // The burst: its searches go stale, and one second each keeps them from ending
              // before the next move is read, whatever the level.
              zandrell.send('st 1');
              pending.slice(0, -1).forEach((move) => zandrell.send(move));
              zandrell.send(`level ${level.text}`);
            }
            sendClocks();
            zandrell.send(pending.length === 0 ? 'go' : pending[pending.length - 1]);
          } else {
            if (!fairymaxStarted) {
              pending.forEach((move) => fairymax.send(move));
              sendClocks();
              fairymax.send('go');
              fairymaxStarted = true;
            } else {
              sendClocks();
              pending.forEach((move) => fairymax.send(move));
            }
          }
          const started = performance.now();
          const line = await mover.nextLine(
            (l) => l.startsWith('move ') || RESULT_LINE.test(l) || l.startsWith('resign') || l.startsWith('Illegal move'),
            Math.max(0, clock[turn]) + options.hangTimeout * 1000,
          );
          const used = performance.now() - started;
          if (zandrellToMove) figures.zandrellThinkMs += used;
          clock[turn] -= used;
          if (line === null) {
            if (zandrellToMove) {
              figures.hangs++;
              problem(`hang: no move from Zandrell ${options.hangTimeout} s after its flag fell (${chess.fen()})`);
              zandrell.child.kill('SIGKILL');
              await zandrell.stop();
              figures.restarts++;
              await startZandrell();
              result = lose(turn);
              why = 'hang';
            } else {
              figures.fairymaxFailures++;
              problem('Fairy-Max gave no move in time');
              fairymax.child.kill('SIGKILL');
              await startFairymax();
              result = '*';
              why = 'Fairy-Max hang';
            }
            break;
          }
          if (clock[turn] < 0) {
            result = lose(turn);
            why = `${moverName} lost on time`;
            break;
          }
          if (line.startsWith('Illegal move')) {
            if (zandrellToMove) {
              problem(`Zandrell refused a move: ${line}`);
              result = lose(turn);
            } else {
              figures.fairymaxFailures++;
              problem(`Fairy-Max refused a move: ${line}`);
              result = '*';
            }
            why = 'refused move';
            break;
          }
          if (!line.startsWith('move ')) {
            // A claim or a resignation instead of a move.
            const verdict = refereeResult(chess);
            if (line.startsWith('resign')) {
              result = lose(turn);
              why = `${moverName} resigned`;
            } else if (verdict === line.split(/\s/)[0]) {
              result = verdict;
              why = `${moverName} claimed ${line}`;
            } else if (zandrellToMove) {
              figures.resultDisagreements++;
              problem(`Zandrell claims "${line}" where chess.js finds ${verdict ?? 'an open game'} (${chess.fen()})`);
              result = lose(turn);
              why = 'false claim';
            } else {
              figures.fairymaxFailures++;
              problem(`Fairy-Max claims "${line}" where chess.js finds ${verdict ?? 'an open game'}`);
              result = '*';
              why = 'Fairy-Max false claim';
            }
            break;
          }
          const text = line.slice(5).trim();
          const move = findMove(chess, text);
          if (move === null) {
            if (zandrellToMove) figures.illegalZandrell++;
            else figures.illegalFairymax++;
            problem(`illegal move from ${moverName}: "${text}" in ${chess.fen()}`);
            result = zandrellToMove ? lose(turn) : '*';
            why = 'illegal move';
            break;
          }
          if (zandrellToMove) figures.zandrellMoves++;
          chess.move(move);
          sans.push(move.san);
          history.push(coordinate(move));
          fed[moverName] = history.length; // the mover knows its own move
          figures.plies++;
          made[turn]++;
          clock[turn] += level.incMs;
          if (level.moves > 0 && made[turn] % level.moves === 0) clock[turn] += level.baseMs;
          const verdict = refereeResult(chess);
          if (verdict !== null) {
            result = verdict;
            why = chess.isCheckmate() ? 'checkmate' : chess.isStalemate() ? 'stalemate'
              : chess.isInsufficientMaterial() ? 'insufficient material'
              : chess.isThreefoldRepetition() ? 'threefold repetition' : 'fifty moves';
            if (zandrellToMove) {
              const disagreement = await checkAnnouncedResult(zandrell, chess, verdict);
              if (disagreement !== null) {
                figures.resultDisagreements++;
                problem(disagreement);
              }
            }
            break;
          }
          if (history.length >= options.maxPlies) {
            result = '1/2-1/2';
            why = `adjudicated a draw after ${options.maxPlies} plies`;
            break;
          }
        }
      } catch (error) {
        if (!(error instanceof EngineExit)) throw error;
        if (error.engine === 'zandrell') {
          figures.crashes++;
          problem(`crash: ${error.message}\n${slot.zandrell.stderr}`);
          figures.restarts++;
          await startZandrell();
          result = lose(zandrellColour);
        } else {
          figures.fairymaxFailures++;
          problem(`Fairy-Max ended: ${error.message}`);
          await startFairymax();
          result = '*';
        }
        why = 'crash';
      }

      figures.games++;
      countTermination(why);
      const score = result === '*' ? 'unfinished' : result === '1/2-1/2' ? 'draw'
        : (result === '1-0') === zandrellWhite ? 'win' : 'loss';
      if (score === 'win') figures.wins++;
      else if (score === 'draw') figures.draws++;
      else if (score === 'loss') figures.losses++;
      else figures.unfinished++;
      noteMemory();

      const white = zandrellWhite ? 'Zandrell' : 'Fairy-Max';
      const black = zandrellWhite ? 'Fairy-Max' : 'Zandrell';
      let movetext = '';
      [...opening.moves.map((m) => m.san), ...sans].forEach((san, i) => {
        movetext += (i % 2 === 0 ? `${i / 2 + 1}. ` : '') + san + ' ';
      });
      const tc = level.moves > 0 ? `${level.moves}/${level.baseMs / 1000}` : `${level.baseMs / 1000}`;
      appendFileSync(pgnFile, `[Event "Soak match"]\n[Round "${round}"]\n[White "${white}"]\n[Black "${black}"]\n` +
        `[Result "${result}"]\n[Opening "${opening.name}"]\n[TimeControl "${tc}${level.incMs ? `+${level.incMs / 1000}` : ''}"]\n` +
        `[Termination "${why}"]\n\n${movetext}${result}\n\n`);
      keepLog(round);
      console.log(`  round ${round} (${opening.name}, Zandrell ${zandrellWhite ? 'white' : 'black'}): ${result} ${why}; ` +
        `${figures.wins}-${figures.draws}-${figures.losses} after ${figures.games} games, ${seconds()} s`);
    }

    clearInterval(sampler);
    noteMemory();
    await slot.zandrell.stop();
    await slot.fairymax.stop();
    rmSync(home, { recursive: true, force: true });
  };

  await Promise.all(cpuSets.map((_, slot) => playSlot(slot)));

  const mib = (kib) => (kib / 1024).toFixed(1);
  const scored = figures.wins + figures.draws + figures.losses;
  const percent = scored > 0 ? (100 * (figures.wins + figures.draws / 2) / scored).toFixed(1) : '-';
  console.log('== match results');
  console.log(`level:                  ${level.text}, ${parallel} at once` +
    (cores > 0 ? ` on ${cores} CPU${cores > 1 ? 's' : ''} each` : ', unpinned') +
    `, ${options.maxPlies} plies at most, ${openings.length} openings`);
  console.log(`games played:           ${figures.games} (${figures.plies} plies after the openings, ` +
    `${figures.zandrellMoves} moves by Zandrell, ${seconds()} s)`);
  console.log(`Zandrell's score:       ${figures.wins} won, ${figures.draws} drawn, ${figures.losses} lost ` +
    `(${percent} %), ${figures.unfinished} unfinished (Fairy-Max failures)`);
  console.log(`how games ended:        ${[...figures.terminations].sort((a, b) => b[1] - a[1])
    .map(([why, n]) => `${n} ${why}`).join(', ')}`);
  console.log(`illegal moves:          ${figures.illegalZandrell} by Zandrell (Fairy-Max: ${figures.illegalFairymax})`);
  console.log(`moves out of turn:      ${figures.outOfTurn}`);
  console.log(`crashes:                ${figures.crashes}`);
  console.log(`hangs:                  ${figures.hangs}`);
  console.log(`result disagreements:   ${figures.resultDisagreements}`);
  console.log(`Fairy-Max failures:     ${figures.fairymaxFailures}`);
  console.log(`Zandrell's time:        ${figures.zandrellMoves > 0 ? (figures.zandrellThinkMs / figures.zandrellMoves / 1000).toFixed(2) : '-'} s a move on average`);
  console.log(`peak memory (Zandrell): ${mib(figures.peakKiB)} MiB resident at most in any of its processes; ` +
    `${figures.restarts} restarts`);
  console.log(`games and problems:     ${pgnFile}, ${problemsFile}`);
  console.log(`engine logs:            ${logsDir}/round-N.log (tools/best_move_share.py ${logsDir})`);
  const failed = figures.illegalZandrell + figures.outOfTurn + figures.crashes + figures.hangs > 0;
  return failed ? 1 : 0;
}
