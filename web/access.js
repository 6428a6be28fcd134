// The game for players without a pointer or who do not see the canvas: every
// move as a control that Tab reaches and Enter or Space makes.
(function access() {
  'use strict';

  const moves = document.getElementById('moves');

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
    },
  };
})();
