// The pieces both soak modes share: an engine process spoken to line by line, the reading of either
// engine's move text against chess.js, and chess.js's verdict on a finished position.

import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';

// A small fixed-seed generator: the same seed gives the same depths and colours.
export function makeRandom(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
}

// One engine process spoken to line by line; the lines it writes are queued for nextLine.
export class EngineProcess {
  constructor(name, command, args, env, transcript) {
    this.name = name;
    this.lines = [];
    this.waiters = [];
    this.exited = null;
    this.transcript = transcript;
    this.child = spawn(command, args, { env, stdio: ['pipe', 'pipe', 'pipe'] });
    this.pid = this.child.pid;
    this.stderr = '';
    this.child.stdin.on('error', () => {});
    this.child.stderr.on('data', (chunk) => {
      this.stderr = (this.stderr + chunk.toString()).slice(-4000);
    });
    createInterface({ input: this.child.stdout }).on('line', (line) => {
      this.transcript.push(`${this.name} -> ${line}`);
      this.lines.push(line);
      this.wake();
    });
    this.child.on('exit', (code, signal) => {
      this.exited = { code, signal };
      this.wake();
    });
  }

  wake() {
    const waiters = this.waiters;
    this.waiters = [];
    for (const waiter of waiters) waiter();
  }

  send(line) {
    this.transcript.push(`${this.name} <- ${line}`);
    if (this.exited === null) this.child.stdin.write(line + '\n');
  }

  // The next line that matches, dropping the others; null on time-out; throws when the process ended.
  async nextLine(matches, timeoutMs) {
    const deadline = Date.now() + timeoutMs;
    for (;;) {
      while (this.lines.length > 0) {
        const line = this.lines.shift();
        if (matches(line)) return line;
      }
      if (this.exited !== null) throw new EngineExit(this.name, this.exited);
      const left = deadline - Date.now();
      if (left <= 0) return null;
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, left);
        this.waiters.push(() => {
          clearTimeout(timer);
          resolve();
        });
      });
    }
  }

  // Resident memory now and at its peak, in KiB, from /proc.
  memory() {
    try {
      const status = readFileSync(`/proc/${this.pid}/status`, 'utf8');
      const field = (name) => Number((status.match(new RegExp(`^${name}:\\s+(\\d+)`, 'm')) || [0, 0])[1]);
      return { rss: field('VmRSS'), peak: field('VmHWM') };
    } catch {
      return null;
    }
  }

  async stop() {
    if (this.exited !== null) return;
    this.send('quit');
    const ended = await new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), 5000);
      this.child.on('exit', () => {
        clearTimeout(timer);
        resolve(true);
      });
    });
    if (!ended) this.child.kill('SIGKILL');
  }
}

export class EngineExit extends Error {
  constructor(name, exited) {
    super(`${name} ended (code ${exited.code}, signal ${exited.signal})`);
    this.engine = name;
  }
}

export const RESULT_LINE = /^(1-0|0-1|1\/2-1\/2)(\s|$)/;

// The chess.js move for a move text of either engine ("e2e4", "e7e8q", "O-O", "O-O-O"), or null.
export function findMove(chess, text) {
  const moves = chess.moves({ verbose: true });
  if (text === 'O-O' || text === 'O-O-O') {
    const flag = text === 'O-O' ? 'k' : 'q';
    return moves.find((m) => m.flags.includes(flag)) || null;
  }
  const match = /^([a-h][1-8])([a-h][1-8])([qrbn]?)$/i.exec(text);
  if (!match) return null;
  const [, from, to, promotion] = match;
  return (
    moves.find(
      (m) => m.from === from.toLowerCase() && m.to === to.toLowerCase() &&
        (m.promotion || '') === promotion.toLowerCase(),
    ) || null
  );
}

// The verdict of chess.js on a finished position, as the result token, or null while open.
export function refereeResult(chess) {
  if (chess.isCheckmate()) return chess.turn() === 'w' ? '0-1' : '1-0';
  if (chess.isStalemate() || chess.isThreefoldRepetition() || chess.isDrawByFiftyMoves() ||
      chess.isInsufficientMaterial()) {
    return '1/2-1/2';
  }
  return null;
}

// After a move of Zandrell's that ended the game with verdict (chess.js's result): Zandrell must
// announce that result (it has no insufficient-material rule, so that one goes unannounced).
// Returns a text for the problem log when it did not, else null.
export async function checkAnnouncedResult(zandrell, chess, verdict) {
  const expected = !chess.isInsufficientMaterial() || chess.isCheckmate() || chess.isStalemate();
  const announced = await zandrell.nextLine((l) => RESULT_LINE.test(l), expected ? 5000 : 200);
  if (expected && (announced === null || announced.split(/\s/)[0] !== verdict)) {
    return `after its move Zandrell announced "${announced}" where chess.js finds ${verdict}`;
  }
  return null;
}
