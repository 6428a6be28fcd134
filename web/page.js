// The page around the game: fits the board and its buttons to the window at a
// whole factor, passes the query on as the game's command line, lets the
// buttons press the keys of their commands, and says when the game has closed
// or stopped. The game itself (tavrel.js) reads window.Module.
// Everything else stays inside this function: the game's script declares
// names of its own at the top level.
(function page() {
  'use strict';

  // The game's own picture size; the canvas element keeps it, the page enlarges it.
  const boardWidth = 300;
  const boardHeight = 450;

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const controls = document.getElementById('controls');
  const seedField = document.getElementById('seed');
  const hint = document.getElementById('hint');
  const loading = document.getElementById('loading');
  let running = true;

  // The largest whole factor in device pixels, so every board pixel covers the
  // same number of screen pixels; at least 1 on the smallest screens. The
  // buttons go below the board, or beside it where that lets it grow larger.
  function fitBoard() {
    const ratio = window.devicePixelRatio || 1;
    const gap = 8;
    const factorIn = (width, height) => Math.max(1, Math.min(
      Math.floor((width * ratio) / boardWidth), Math.floor((height * ratio) / boardHeight)));
    const room = (beside) => {
      stage.classList.toggle('beside', beside);
      if (controls.hidden) return factorIn(window.innerWidth, window.innerHeight);
      const box = controls.getBoundingClientRect();
      return beside ? factorIn(window.innerWidth - box.width - gap, window.innerHeight)
                    : factorIn(window.innerWidth, window.innerHeight - box.height - gap);
    };
    const beside = room(true) > room(false);
    stage.classList.toggle('beside', beside);
    const factor = room(beside);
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

  // The buttons press their keys in the game (tavrel_press_key, in the SDL
  // back end): held for one of its frames, then let go, as a player would.
  // Called straight, not through the runtime's ccall: while the game waits
  // between frames, a ccall would keep its arguments on the game's stack and
  // wait for the whole game to end.
  function pressKey(keyName, seed) {
    const game = window.Module;
    if (!running || !game._tavrel_press_key) return;
    const name = game.allocateUTF8(keyName);
    try {
      if (seed === undefined) {
        game._tavrel_press_key(name);
      } else {
        game._tavrel_press_key_with_seed(name, seed);
      }
    } finally {
      game._free(name);
    }
  }

  // The page's other scripts press keys the same way (access.js: the moves).
  window.tavrelPage = { pressKey };

  // New game takes the seed typed beside it, for screens without a keyboard;
  // with none, the game's own seed entry opens (a tap on the board cancels it).
  function newGame() {
    const text = seedField.value.trim();
    if (text === '') {
      pressKey('KEY_N');
      return;
    }
    const seed = /^[0-9]{1,6}$/.test(text) ? Number(text) : NaN;
    if (Number.isNaN(seed)) {
      seedField.setCustomValidity('A seed is a number from 0 to 999999');
      seedField.reportValidity();
      return;
    }
    seedField.setCustomValidity('');
    seedField.blur();
    pressKey('KEY_N', seed);
  }

  for (const button of controls.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => {
      if (button.id === 'new-game') {
        newGame();
      } else {
        pressKey(button.dataset.key);
      }
      // Space or Enter must reach the game, not press the button again.
      button.blur();
    });
  }
  // What is typed into the seed field is no key of the game's.
  for (const type of ['keydown', 'keyup', 'keypress']) {
    seedField.addEventListener(type, (event) => {
      event.stopPropagation();
      if (type === 'keydown' && event.key === 'Enter') newGame();
    });
  }
  seedField.addEventListener('input', () => seedField.setCustomValidity(''));

  // ?seed=N as --seed N, with &moves=... (a shared position) --moves ...;
  // ?play=N&moves=...&speed=S as --play N [moves] [--speed S].
  function commandLine(query) {
    const line = [];
    if (query.has('seed')) line.push('--seed', query.get('seed'));
    if (query.has('seed') && query.has('moves')) line.push('--moves', query.get('moves'));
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
    window.tavrelAccess.playing(false);
    canvas.hidden = true;
    controls.hidden = true;
    loading.hidden = true;
    hint.hidden = true;
    const panel = document.getElementById(id);
    panel.hidden = false;
    panel.querySelector('button').focus();
  }

  function stopped(report) {
    if (!running) return;
    document.getElementById('report').textContent = report;
    showPanel('failed');
  }

  for (const button of document.querySelectorAll('.again')) {
    button.addEventListener('click', () => window.location.reload());
  }

  // What the game tells the page comes as `tavrel` events on the window, one
  // kind of news in each (platform/sdl/page_channel.hpp; the kinds are listed
  // in docs/architecture.md). Other parts of the page listen for their own.
  const told = { report: '', refused: '' };
  const news = {
    // A fatal error's report, as the desktop's box would show it.
    report: (text) => { told.report = text; },
    // The command line (the address) was not taken, and why.
    refused: (text) => { told.refused = text; },
    // The game is over: its exit status, 0 after a quit.
    end: (text) => {
      if (text === '0') {
        if (running) showPanel('closed');
      } else {
        stopped(told.report || told.refused || errorLines.join('\n') ||
                `The game ended with status ${text}.`);
      }
    },
  };
  window.addEventListener('tavrel', (event) => {
    const { what, text } = event.detail;
    if (Object.hasOwn(news, what)) news[what](text);
  });

  // The game's code failing under it (out of bounds, out of memory) throws
  // out of the frame the browser ran, past the game's own reports.
  const failedCode = (error) => error instanceof WebAssembly.RuntimeError ||
    (error instanceof RangeError && /memory/i.test(error.message));
  window.addEventListener('error', (event) => {
    if (failedCode(event.error)) stopped([...errorLines, String(event.error)].join('\n'));
  });
  window.addEventListener('unhandledrejection', (event) => {
    if (failedCode(event.reason)) stopped([...errorLines, String(event.reason)].join('\n'));
  });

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
    // The game's code, compiled since the page began (index.html).
    instantiateWasm: (imports, receiveInstance) => {
      window.tavrelWasm
        .then((module) => WebAssembly.instantiate(module, imports)
          .then((instance) => receiveInstance(instance, module)))
        .catch((error) => stopped(`The game's code could not load: ${error}`));
      return {};
    },
    onRuntimeInitialized: () => {
      // The script, the wasm and the data are in; the game starts now.
      performance.mark('tavrel-runtime-initialized');
      loading.hidden = true;
      controls.hidden = false;
      window.tavrelAccess.playing(true);
      fitBoard();
    },
    onAbort: (what) => {
      stopped([...errorLines, String(what)].join('\n'));
    },
  };
})();
