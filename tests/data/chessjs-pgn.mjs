// Makes pgn/chessjs-set-up.pgn: games from set-up positions (and one from the standard start) played
// with random legal moves and written by chess.js, an independent program, so its move numbers
// ("2. ... Qg5 3. Nxg5") can be held against our writer's and its text read by our reader.
//
// In a scratch folder outside the repository (the fixed seed gives the same file byte for byte):
//   npm install chess.js@1.4.0 && cp <repo>/tests/data/chessjs-pgn.mjs . &&
//   node chessjs-pgn.mjs > <repo>/tests/data/pgn/chessjs-set-up.pgn
import { Chess } from 'chess.js';

const starts = [
  ['Black at move 2', 'rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2', ['Qg5', 'Nxg5']],
  ['Black at move 1', 'rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1', []],
  ['White at move 9', 'r3k2r/pppq1ppp/2n2n2/3pp3/3PP3/2N2N2/PPPQ1PPP/R3K2R w KQkq - 4 9', []],
  ['Black at move 40', '4k3/8/8/8/8/8/4P3/4K3 b - - 0 40', []],
  ['White at move 1', '8/4P3/8/8/8/2k5/8/K7 w - - 0 1', []],
  ['Black at move 250', 'r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 12 250', []],
  ['standard start', null, []],
];

// A small fixed-seed generator, so the fixture can be made again byte for byte.
let seed = 20260101;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}

const games = [];
for (const [name, fen, fixed] of starts) {
  const chess = fen ? new Chess(fen) : new Chess();
  for (const san of fixed) {
    chess.move(san);
  }
  for (let ply = fixed.length; ply < 40 && !chess.isGameOver(); ++ply) {
    const moves = chess.moves();
    chess.move(moves[Math.floor(random() * moves.length)]);
  }
  chess.header('Event', name, 'White', 'White', 'Black', 'Black', 'Date', '2026.01.01');
  games.push(chess.pgn());
}
process.stdout.write(games.join('\n\n') + '\n');
