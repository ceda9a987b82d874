// Soak of Zandrell's xboard mode: many fast games against Fairy-Max, every move of both sides checked
// by chess.js, an independent rules library. One Zandrell process plays all games in a row ("new"
// before each), as a long xboard session does; it is restarted only after a crash or a hang.
//
//   node soak.mjs --program build/release/zandrell --games 200 [--fairymax /usr/games/fairymax]
//        [--out DIR] [--move-timeout 60] [--max-plies 300] [--seed 1]
//   node soak.mjs --match [--level "40 0:40 0"] [--parallel 1] [--cores 1] [--max-plies 200]
//        [--hang-timeout 30] [--openings FILE] and the options above: the timed match (match.mjs)
//
// Reports games played, illegal moves, crashes, hangs and the peak memory of the Zandrell process;
// exits 1 when there was an illegal move, a crash or a hang. Games, in PGN, and the protocol
// traffic of any game that went wrong are written to DIR.

import { mkdirSync, mkdtempSync, rmSync, writeFileSync, appendFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Chess } from 'chess.js';
import { EngineExit, EngineProcess, RESULT_LINE, checkAnnouncedResult, findMove, makeRandom, refereeResult } from './engine.mjs';
import { runMatch } from './match.mjs';

function parseArguments(argv) {
  const options = {
    program: 'build/release/zandrell',
    fairymax: '/usr/games/fairymax',
    games: 200,
    out: null,
    moveTimeout: 60,
    maxPlies: null, // 300, or 200 in the match
    seed: 1,
    // the timed match (match.mjs)
    match: false,
    level: '40 0:40 0',
    parallel: 1,
    cores: 1,
    openings: null,
    hangTimeout: 30,
  };
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, '').replace(/-([a-z])/g, (_, c) => c.toUpperCase());
    if (typeof options[key] === 'boolean') {
      options[key] = true; // a flag takes no value
      i -= 1;
      continue;
    }
    if (!(key in options) || i + 1 >= argv.length) {
      console.error(`unknown or incomplete option ${argv[i]}`);
      process.exit(2);
    }
    const value = argv[i + 1];
    const numeric = typeof options[key] === 'number' || key === 'maxPlies';
    options[key] = numeric ? Number(value) : value;
    if (numeric && !Number.isFinite(options[key])) {
      console.error(`option ${argv[i]} needs a number, not "${value}"`);
      process.exit(2);
    }
  }
  if (options.maxPlies === null) options.maxPlies = options.match ? 200 : 300;
  return options;
}

async function main() {
  const options = parseArguments(process.argv);
  if (options.match) {
    process.exit(await runMatch(options));
  }
  const random = makeRandom(options.seed);
  const out = options.out || mkdtempSync(join(tmpdir(), 'zandrell-soak-out-'));
  mkdirSync(out, { recursive: true });
  const pgnFile = join(out, 'games.pgn');
  const problemsFile = join(out, 'problems.txt');
  writeFileSync(pgnFile, '');
  writeFileSync(problemsFile, '');
  // Zandrell keeps its settings and log in the home folder: a temporary one, never the user's.
  const home = mkdtempSync(join(tmpdir(), 'zandrell-soak-home-'));
  const env = { ...process.env, HOME: home };

  const figures = {
    games: 0, plies: 0, zandrellMoves: 0, illegalZandrell: 0, illegalFairymax: 0, crashes: 0, hangs: 0,
    fairymaxFailures: 0, resultDisagreements: 0, wins: 0, losses: 0, draws: 0, unfinished: 0,
    peakKiB: 0, firstGameRssKiB: 0, lastGameRssKiB: 0, distinct: new Set(), restarts: 0,
  };
  let transcript = [];
  let zandrell = null;
  let fairymax = null;

  const startZandrell = async () => {
    zandrell = new EngineProcess('zandrell', options.program, ['xboard'], env, transcript);
    if ((await zandrell.nextLine((l) => l.startsWith('feature'), 10000)) === null) {
      throw new Error('Zandrell wrote no feature line');
    }
  };
  const startFairymax = async () => {
    fairymax = new EngineProcess('fairymax', options.fairymax, [], env, transcript);
    fairymax.send('xboard');
    fairymax.send('protover 2');
    if ((await fairymax.nextLine((l) => l.includes('done=1'), 10000)) === null) {
      throw new Error('Fairy-Max did not finish its features');
    }
  };
  const noteMemory = () => {
    const memory = zandrell && zandrell.memory();
    if (memory) figures.peakKiB = Math.max(figures.peakKiB, memory.peak, memory.rss);
    return memory;
  };
  const problem = (text) => {
    appendFileSync(problemsFile, `== game ${figures.games + 1}: ${text}\n${transcript.join('\n')}\n\n`);
    console.log(`  game ${figures.games + 1}: ${text}`);
  };

  await startZandrell();
  await startFairymax();
  const sampler = setInterval(noteMemory, 500);
  const began = Date.now();

  for (let game = 0; game < options.games; game++) {
    transcript.length = 0;
    zandrell.transcript = transcript;
    fairymax.transcript = transcript;
    const zandrellWhite = game % 2 === 1;
    // Mostly a fixed depth of 1 to 3; now and then one of the two timed modes with a time so short
    // that the engine stops after its first depth (the timer path).
    const pick = random();
    const zandrellDepth = 1 + Math.floor(random() * 3);
    const zandrellLevel = pick < 0.7 ? `sd ${zandrellDepth}` : pick < 0.85 ? 'st 0' : 'level 0 0:30 0';
    const fairymaxDepth = 2 + Math.floor(random() * 3); // 2 to 4
    const chess = new Chess();
    const sans = [];
    let outcome = null; // the result token the game ended with
    let why = '';

    try {
      // Nobody is thinking between games; what either wrote after the last game ended is dropped.
      zandrell.lines.length = 0;
      zandrell.send('new');
      zandrell.send(zandrellLevel);
      fairymax.send('new');
      fairymax.send(`sd ${fairymaxDepth}`);
      fairymax.send(`ping ${game + 1}`);
      if ((await fairymax.nextLine((l) => l === `pong ${game + 1}`, 10000)) === null) {
        throw new Error('Fairy-Max does not answer ping');
      }
      // After "new" both take Black; "go" makes one of them move for White.
      (zandrellWhite ? zandrell : fairymax).send('go');
      let zandrellToMove = zandrellWhite;
      while (outcome === null) {
        const mover = zandrellToMove ? zandrell : fairymax;
        const other = zandrellToMove ? fairymax : zandrell;
        const started = Date.now();
        const line = await mover.nextLine(
          (l) => l.startsWith('move ') || RESULT_LINE.test(l) || l.startsWith('resign') || l.startsWith('Illegal move'),
          options.moveTimeout * 1000,
        );
        if (line === null) {
          if (zandrellToMove) {
            figures.hangs++;
            problem(`hang: no move from Zandrell within ${options.moveTimeout} s (${chess.fen()})`);
            zandrell.child.kill('SIGKILL');
            await zandrell.stop();
            figures.restarts++;
            await startZandrell();
          } else {
            figures.fairymaxFailures++;
            problem('Fairy-Max gave no move in time');
            fairymax.child.kill('SIGKILL');
            await startFairymax();
          }
          outcome = '*';
          why = 'hang';
          break;
        }
        if (line.startsWith('Illegal move')) {
          // the peer refused the move just relayed to it
          if (mover === fairymax) figures.fairymaxFailures++;
          problem(`${mover.name} refused a move: ${line}`);
          outcome = '*';
          why = 'refused';
          break;
        }
        if (!line.startsWith('move ')) {
          const claimed = line.startsWith('resign') ? (mover === zandrell) === zandrellWhite ? '0-1' : '1-0'
                                                    : line.split(/\s/)[0];
          const verdict = refereeResult(chess);
          if (mover === zandrell && verdict !== claimed) {
            figures.resultDisagreements++;
            problem(`Zandrell claims "${line}" where chess.js finds ${verdict ?? 'an open game'} (${chess.fen()})`);
          }
          outcome = claimed;
          why = `${mover.name}: ${line}`;
          break;
        }
        const text = line.slice(5).trim();
        const move = findMove(chess, text);
        if (move === null) {
          if (mover === zandrell) figures.illegalZandrell++;
          else figures.illegalFairymax++;
          problem(`illegal move from ${mover.name}: "${text}" in ${chess.fen()}`);
          outcome = '*';
          why = 'illegal move';
          break;
        }
        if (mover === zandrell) figures.zandrellMoves++;
        chess.move(move);
        sans.push(move.san);
        figures.plies++;
        const verdict = refereeResult(chess);
        if (verdict !== null) {
          outcome = verdict;
          why = 'chess.js';
          if (mover === zandrell) {
            const disagreement = await checkAnnouncedResult(zandrell, chess, verdict);
            if (disagreement !== null) {
              figures.resultDisagreements++;
              problem(disagreement);
            }
          }
          break;
        }
        if (sans.length >= options.maxPlies) {
          outcome = '*';
          why = 'ply limit';
          break;
        }
        const relay = move.from + move.to + (move.promotion || '');
        other.send(relay);
        zandrellToMove = !zandrellToMove;
        if (mover === zandrell && Date.now() - started > options.moveTimeout * 500) {
          console.log(`  game ${game + 1}: a slow move (${Date.now() - started} ms)`);
        }
      }
    } catch (error) {
      if (!(error instanceof EngineExit)) throw error;
      if (error.engine === 'zandrell') {
        figures.crashes++;
        problem(`crash: ${error.message}\n${zandrell.stderr}`);
        figures.restarts++;
        await startZandrell();
      } else {
        figures.fairymaxFailures++;
        problem(`Fairy-Max ended: ${error.message}`);
        await startFairymax();
      }
      outcome = '*';
      why = 'crash';
    }

    figures.games++;
    figures.distinct.add(sans.join(' '));
    const zandrellScore = outcome === '1/2-1/2' ? 'draw'
      : outcome === '*' ? 'unfinished'
      : (outcome === '1-0') === zandrellWhite ? 'win' : 'loss';
    if (zandrellScore === 'draw') figures.draws++;
    else if (zandrellScore === 'unfinished') figures.unfinished++;
    else if (zandrellScore === 'win') figures.wins++;
    else figures.losses++;
    const memory = noteMemory();
    if (memory) {
      if (game === 0) figures.firstGameRssKiB = memory.rss;
      figures.lastGameRssKiB = memory.rss;
    }
    const white = zandrellWhite ? `Zandrell (${zandrellLevel})` : `Fairy-Max (sd ${fairymaxDepth})`;
    const black = zandrellWhite ? `Fairy-Max (sd ${fairymaxDepth})` : `Zandrell (${zandrellLevel})`;
    let movetext = '';
    sans.forEach((san, i) => {
      movetext += (i % 2 === 0 ? `${i / 2 + 1}. ` : '') + san + ' ';
    });
    appendFileSync(pgnFile, `[Event "Soak"]\n[Round "${game + 1}"]\n[White "${white}"]\n[Black "${black}"]\n` +
      `[Result "${outcome}"]\n[Termination "${why}"]\n\n${movetext}${outcome}\n\n`);
    if ((game + 1) % 10 === 0 || game + 1 === options.games) {
      console.log(`  ${game + 1} games, ${figures.plies} plies, ${Math.round((Date.now() - began) / 1000)} s, ` +
        `Zandrell RSS ${memory ? Math.round(memory.rss / 1024) : '?'} MiB`);
    }
  }

  clearInterval(sampler);
  noteMemory();
  await zandrell.stop();
  await fairymax.stop();
  rmSync(home, { recursive: true, force: true });

  const mib = (kib) => (kib / 1024).toFixed(1);
  console.log('== soak results');
  console.log(`games played:           ${figures.games} (${figures.distinct.size} different, ${figures.plies} plies, ` +
    `${figures.zandrellMoves} moves by Zandrell, ${Math.round((Date.now() - began) / 1000)} s)`);
  console.log(`Zandrell's score:       ${figures.wins} won, ${figures.draws} drawn, ${figures.losses} lost, ` +
    `${figures.unfinished} unfinished (ply limit or a failure)`);
  console.log(`illegal moves:          ${figures.illegalZandrell} by Zandrell (Fairy-Max: ${figures.illegalFairymax})`);
  console.log(`crashes:                ${figures.crashes}`);
  console.log(`hangs:                  ${figures.hangs}`);
  console.log(`result disagreements:   ${figures.resultDisagreements}`);
  console.log(`Fairy-Max failures:     ${figures.fairymaxFailures}`);
  console.log(`peak memory (Zandrell): ${mib(figures.peakKiB)} MiB resident; ${mib(figures.firstGameRssKiB)} MiB after ` +
    `game 1, ${mib(figures.lastGameRssKiB)} MiB after the last game; ${figures.restarts} restarts`);
  console.log(`games and problems:     ${pgnFile}, ${problemsFile}`);
  const failed = figures.illegalZandrell + figures.crashes + figures.hangs > 0;
  process.exit(failed ? 1 : 0);
}

main().catch((error) => {
  console.error(error);
  process.exit(2);
});
