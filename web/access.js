// The game for players without a pointer or who do not see the canvas: the
// board as text, kept for screen readers; a polite live region saying what
// each move did; and every move as a control that Tab reaches and Enter or
// Space makes. The game tells the page its board after every change as
// "board" news (docs/architecture.md).
(function access() {
  'use strict';

  const boardText = document.getElementById('board-text');
  const said = document.getElementById('said');
  const moves = document.getElementById('moves');
  const line = (id) => document.getElementById(id);

  // "a 4", "an 8"; "two 8s".
  const aTile = (value) => `${String(value).startsWith('8') ? 'an' : 'a'} ${value}`;
  const tiles = (values) => (values.length === 0 ? 'empty' : values.join(', '));

  // What one move did, told from the board before and after it; null when the
  // two are no single move apart (a new game, a restart).
  function moveBetween(before, after) {
    const changed = [0, 1, 2].filter((r) => before.registers[r] !== after.registers[r]);
    const grew = after.stack.length - before.stack.length;
    if (grew === 1 && changed.length === 0 && after.seed === before.seed) {
      return `fed ${aTile(after.stack[0])} to the stack`;
    }
    if (changed.length === 1) {
      const r = changed[0];
      if (grew === -1 && before.registers[r] === 0) {
        return `popped ${aTile(after.registers[r])} to register ${r}`;
      }
      if (grew === 1 && after.registers[r] === 0) {
        return `pushed ${aTile(before.registers[r])} from register ${r} onto the stack`;
      }
    }
    if (changed.length === 2 && grew === 0) {
      const [a, b] = changed;
      if (after.registers[b] === 0 && after.registers[a] === 2 * before.registers[a]) {
        return `merged two ${before.registers[a]}s into ${after.registers[a]}`;
      }
    }
    return null;
  }

  let shown = null;

  // What a change did, in words: a move by what it moved, the rest by name.
  function whatHappened(event, before, board) {
    switch (event) {
      case 'started': return `new game, seed ${board.seed}`;
      case 'restarted': return `the game starts again, seed ${board.seed}`;
      case 'undone': return `took the last move back, score ${board.score}`;
      default: {
        const move = moveBetween(before, board);
        return move === null ? `score ${board.score}` : `${move}, score ${board.score}`;
      }
    }
  }

  // The board as the game tells it (app/board_news.hpp): the stream's next
  // tiles in feeding order, the stack from the top, the three registers (0:
  // empty), score, seed, and whether the game is cleared or stuck.
  function showBoard(event, board) {
    line('text-stream').textContent = `Stream, next first: ${tiles(board.stream)}`;
    line('text-stack').textContent =
      `Stack, top first, ${board.stack.length} of 16: ${tiles(board.stack)}`;
    for (const r of [0, 1, 2]) {
      line(`text-register-${r}`).textContent =
        `Register ${r}: ${board.registers[r] === 0 ? 'empty' : board.registers[r]}`;
    }
    line('text-score').textContent = `Score: ${board.score}`;
    line('text-seed').textContent = `Seed: ${board.seed}`;
    const end = board.cleared ? 'Cleared: 2048 is formed' : board.stuck ? 'No feed or merge left' : '';
    line('text-end').textContent = end;
    line('text-end').hidden = end === '';
    boardText.hidden = false;

    const before = shown;
    shown = board;
    // The first board of the page is there to be read, not said.
    if (before === null) return;
    let words = whatHappened(event, before, board);
    if (board.cleared && !before.cleared) words += '; 2048 is formed, the game is cleared';
    if (board.stuck && !before.stuck) words += '; no feed or merge left';
    // The same words twice are still said twice.
    said.textContent = said.textContent === words ? `${words}\u00a0` : words;
  }

  window.addEventListener('tavrel', (event) => {
    const { what, text } = event.detail;
    if (what !== 'board') return;
    const board = JSON.parse(text);
    if (board.event !== 'left') showBoard(board.event, board);
  });

  // Enter and Space make the focused move; the game must not also take them
  // as its own keys (Space feeds and merges). Every other key reaches the game.
  for (const button of moves.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => window.tavrelPage.pressKey(button.dataset.key));
    for (const type of ['keydown', 'keyup', 'keypress']) {
      button.addEventListener(type, (event) => {
        if (event.key === 'Enter' || event.key === ' ') event.stopPropagation();
      });
    }
  }

  // Tab moves the focus through the page: the game never sees it, or it would
  // keep the browser from moving the focus, as it does with keys it takes.
  for (const type of ['keydown', 'keyup', 'keypress']) {
    window.addEventListener(type, (event) => {
      if (event.key === 'Tab') event.stopPropagation();
    }, true);
  }

  window.tavrelAccess = {
    // The moves are offered while the game plays, and put away when it ends.
    playing: (on) => {
      moves.hidden = !on;
      boardText.hidden = !on || shown === null;
    },
  };
})();
