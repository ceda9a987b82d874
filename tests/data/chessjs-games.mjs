// Makes chessjs-games.tsv: random games played and judged by chess.js, an independent program, as a
// fixture for the game record's tests (legal moves as SAN, FEN after each ply, check and game end).
//
// In a scratch folder outside the repository (the fixed seed gives the same file byte for byte):
//   npm install chess.js@1.4.0 && cp <repo>/tests/data/chessjs-games.mjs . &&
//   node chessjs-games.mjs > <repo>/tests/data/chessjs-games.tsv
//
// chess.js writes the en-passant square only when a capture there is possible; our FEN writes it
// after every double step, as the FEN standard does, so the generator puts it back in.
import { Chess } from 'chess.js';

const starts = [
  ['start', 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1'],
  ['kiwipete', 'r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1'],
  ['position3', '8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1'],
  ['position4', 'r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1'],
  ['position5', 'rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8'],
  ['position6', 'r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10'],
  ['promotions', 'n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1'],
  ['rooks', 'r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1'],
  ['queen-ending', '8/8/8/4k3/8/8/3QK3/8 w - - 0 1'],
  ['en-passant', 'rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3'],
];

// A small fixed-seed generator, so the fixture can be made again byte for byte.
let seed = 20240611;
function random() {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
}
function pick(list) {
  return list[Math.floor(random() * list.length)];
}

function ourFen(game, lastMove) {
  const fields = game.fen().split(' ');
  if (lastMove && lastMove.flags.includes('b')) {
    const file = lastMove.to[0];
    fields[3] = file + (lastMove.color === 'w' ? '3' : '6');
  }
  return fields.join(' ');
}

console.log('# game\tply\tfen before the move\tlegal moves (SAN, sorted)\tmove played\tfen after\t' +
            'check\tcheckmate\tstalemate\tthreefold\thalf-move clock after');
const gamesPerStart = 4;
const maxPlies = 150;
let gameNumber = 0;
for (const [name, fen] of starts) {
  for (let g = 0; g < gamesPerStart; g++) {
    gameNumber++;
    const game = new Chess(fen);
    let before = fen;
    for (let ply = 1; ply <= maxPlies; ply++) {
      const moves = game.moves({ verbose: true });
      if (moves.length === 0) break;
      // Prefer the moves that exercise the rules: captures, promotions, castling, checks.
      const special = moves.filter((m) => /[cepkq]/.test(m.flags) || /[+#]/.test(m.san));
      const mates = moves.filter((m) => m.san.endsWith('#'));
      let move;
      if (mates.length > 0 && random() < 0.7) move = pick(mates);
      else move = special.length > 0 && random() < 0.5 ? pick(special) : pick(moves);
      const sans = moves.map((m) => m.san).sort();
      game.move(move.san);
      const after = ourFen(game, move);
      console.log([`${name}-${g + 1}`, ply, before, sans.join(' '), move.san, after,
                   game.inCheck() ? 1 : 0, game.isCheckmate() ? 1 : 0, game.isStalemate() ? 1 : 0,
                   game.isThreefoldRepetition() ? 1 : 0, after.split(' ')[4]].join('\t'));
      before = after;
    }
  }
}
