// The page around the game: fits the board to the window at a whole factor,
// passes the query on as the game's command line, and says when the game has
// closed or stopped. The game itself (tavrel.js) reads window.Module.
// Everything else stays inside this function: the game's script declares
// names of its own at the top level.
(function page() {
  'use strict';

  // The game's own picture size; the canvas element keeps it, the page enlarges it.
  const boardWidth = 300;
  const boardHeight = 450;

  const canvas = document.getElementById('canvas');
  const hint = document.getElementById('hint');
  const loading = document.getElementById('loading');
  let running = true;

  // The largest whole factor in device pixels, so every board pixel covers the
  // same number of screen pixels; at least 1 on the smallest screens.
  function fitBoard() {
    const ratio = window.devicePixelRatio || 1;
    const across = Math.floor((window.innerWidth * ratio) / boardWidth);
    const down = Math.floor((window.innerHeight * ratio) / boardHeight);
    const factor = Math.max(1, Math.min(across, down));
    canvas.style.width = `${(boardWidth * factor) / ratio}px`;
    canvas.style.height = `${(boardHeight * factor) / ratio}px`;
  }
  fitBoard();
  window.addEventListener('resize', fitBoard);
  window.addEventListener('orientationchange', fitBoard);
  // A page moved to a screen of another pixel ratio fires no resize.
  (function followPixelRatio() {
    const query = `(resolution: ${window.devicePixelRatio || 1}dppx)`;
    const changed = () => {
      fitBoard();
      followPixelRatio();
    };
    window.matchMedia(query).addEventListener('change', changed, { once: true });
  })();

  // The keys reach the game only while the page has the focus.
  function showFocusHint() {
    hint.hidden = !running || document.hasFocus();
  }
  window.addEventListener('focus', showFocusHint);
  window.addEventListener('blur', showFocusHint);
  // A click anywhere gives the page the focus, inside a frame of another page too.
  document.addEventListener('pointerdown', () => {
    window.focus();
    showFocusHint();
  });
  showFocusHint();

  // ?seed=N as --seed N; ?play=N&moves=...&speed=S as --play N [moves] [--speed S].
  function commandLine(query) {
    const line = [];
    if (query.has('seed')) line.push('--seed', query.get('seed'));
    if (query.has('play')) {
      line.push('--play', query.get('play'));
      if (query.has('moves')) line.push(query.get('moves'));
      if (query.has('speed')) line.push('--speed', query.get('speed'));
    }
    return line;
  }

  const errorLines = [];

  function showPanel(id) {
    running = false;
    canvas.hidden = true;
    loading.hidden = true;
    hint.hidden = true;
    const panel = document.getElementById(id);
    panel.hidden = false;
    panel.querySelector('button').focus();
  }

  function stopped(report) {
    document.getElementById('report').textContent = report;
    showPanel('failed');
  }

  for (const button of document.querySelectorAll('.again')) {
    button.addEventListener('click', () => window.location.reload());
  }

  window.Module = {
    canvas,
    arguments: commandLine(new URLSearchParams(window.location.search)),
    // No terminal to type into: standard input is empty.
    stdin: () => null,
    print: (text) => console.log(text),
    printErr: (text) => {
      errorLines.push(text);
      console.warn(text);
    },
    onRuntimeInitialized: () => {
      // The script, the wasm and the data are in; the game starts now.
      performance.mark('tavrel-runtime-initialized');
      loading.hidden = true;
    },
    // 0 after a quit; otherwise the game wrote its report on standard error.
    onGameEnd: (status) => {
      if (status === 0) {
        showPanel('closed');
      } else {
        stopped(errorLines.join('\n') || `The game ended with status ${status}.`);
      }
    },
    onAbort: (what) => {
      stopped([...errorLines, String(what)].join('\n'));
    },
  };
})();
