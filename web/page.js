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
  // The seeds and speeds the game takes (app/command_line.hpp).
  const largestSeed = 999999;
  const speeds = { slowest: 1, fastest: 1000 };

  const stage = document.getElementById('stage');
  const canvas = document.getElementById('canvas');
  const controls = document.getElementById('controls');
  const seedField = document.getElementById('seed');
  const hint = document.getElementById('hint');
  const loading = document.getElementById('loading');
  let running = true;

  // The largest whole factor in device pixels, so every board pixel covers the
  // same number of screen pixels; at least 1 on the smallest screens. The
  // buttons go below the board, or beside it where that lets it grow larger,
  // or as large on a screen too short for the board's own size and the
  // buttons below it (a phone held sideways), where the board then has the
  // whole height. The layout viewport's size, which a pinch-zoom leaves as it is.
  function fitBoard() {
    const ratio = window.devicePixelRatio || 1;
    const gap = 8;
    const width = document.documentElement.clientWidth;
    const height = document.documentElement.clientHeight;
    const factorIn = (roomWidth, roomHeight) => Math.max(1, Math.min(
      Math.floor((roomWidth * ratio) / boardWidth), Math.floor((roomHeight * ratio) / boardHeight)));
    const room = (beside) => {
      stage.classList.toggle('beside', beside);
      if (controls.hidden) return factorIn(width, height);
      const box = controls.getBoundingClientRect();
      return beside ? factorIn(width - box.width - gap, height)
                    : factorIn(width, height - box.height - gap);
    };
    const besideRoom = room(true);
    const belowRoom = room(false);
    const short = width > height && !controls.hidden &&
      height < boardHeight + controls.getBoundingClientRect().height + gap;
    const beside = besideRoom > belowRoom || (besideRoom === belowRoom && short);
    stage.classList.toggle('beside', beside);
    const factor = beside ? besideRoom : belowRoom;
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
    // Refused whole, never cut short: 1234567 is no seed 123456.
    const seed = /^[0-9]{1,6}$/.test(text) ? Number(text) : NaN;
    if (Number.isNaN(seed)) {
      seedField.setCustomValidity(`A seed is a whole number from 0 to ${largestSeed}` +
                                  (/^[0-9]+$/.test(text) ? `, not ${text}` : ''));
      seedField.reportValidity();
      return;
    }
    seedField.setCustomValidity('');
    seedField.blur();
    pressKey('KEY_N', seed);
  }

  // The game's help or tutorial takes only keys of its own: a button closes
  // it first (Escape), then acts. Once Escape is on its way the screen counts
  // as closed, so a second button does not send one to the board, where it quits.
  let screen = 'board';
  function closeScreen() {
    if (screen === 'board') return;
    pressKey('KEY_ESCAPE');
    screen = 'board';
  }

  for (const button of controls.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => {
      closeScreen();
      if (button.id === 'new-game') {
        newGame();
      } else {
        pressKey(button.dataset.key);
      }
      // Space or Enter must reach the game, not press the button again.
      button.blur();
    });
  }

  // How to play: shown on the first visit, and again from its button. Storage
  // may be blocked (a private window, a setting): then it shows every visit.
  const howToPlay = document.getElementById('how-to-play');
  const seenKey = 'tavrel-how-to-play-seen';
  const storage = {
    get: (key) => {
      try {
        return window.localStorage.getItem(key);
      } catch {
        return null;
      }
    },
    set: (key, value) => {
      try {
        window.localStorage.setItem(key, value);
      } catch {
        // Not kept: asked again next time.
      }
    },
  };
  function showHowToPlay() {
    if (!howToPlay.open) howToPlay.showModal();
  }
  // Seen once the player closed it; not when the page put it away for a panel.
  howToPlay.addEventListener('close', () => {
    if (!running) return;
    storage.set(seenKey, '1');
    canvas.focus();
  });
  // Keys read in it are no keys of the game's: Escape closes it, not the game.
  for (const type of ['keydown', 'keyup', 'keypress']) {
    howToPlay.addEventListener(type, (event) => event.stopPropagation());
  }
  document.getElementById('open-how-to-play').addEventListener('click', (event) => {
    event.currentTarget.blur();
    showHowToPlay();
  });
  if (storage.get(seenKey) === null) showHowToPlay();

  // What is typed into the seed field is no key of the game's.
  for (const type of ['keydown', 'keyup', 'keypress']) {
    seedField.addEventListener(type, (event) => {
      event.stopPropagation();
      if (type === 'keydown' && event.key === 'Enter') newGame();
    });
  }
  seedField.addEventListener('input', () => seedField.setCustomValidity(''));

  // The page's address as the game's command line: ?seed=N[&moves=...] (a
  // shared position) as --seed N [--moves ...]; ?play=N&moves=...&speed=S as
  // --play N [moves] [--speed S]. An address the game would refuse is refused
  // here, in the page's words: a player gave an address, not a command line.
  // Other parameters (a site's tracking ones) are left alone.
  // Far more than the moves of any game; the arguments go on the game's stack.
  const longestQuery = 256 * 1024;
  const addressParameters = ['seed', 'play', 'moves', 'speed'];

  function readAddress(search) {
    if (search.length > longestQuery) {
      return { problem: `This address is ${search.length.toLocaleString('en')} characters ` +
                        `long; an address of Tavrel holds at most ` +
                        `${longestQuery.toLocaleString('en')}, far more than any game's moves.` };
    }
    const query = new URLSearchParams(search);
    // As it stands in the address, cut short: the player may have to find it there.
    const shown = (name) => {
      const part = search.slice(1).split('&').find((item) => item.split('=')[0] === name) || name;
      return `"${part.length > 40 ? `${part.slice(0, 40)}…` : part}"`;
    };
    for (const name of addressParameters) {
      if (query.getAll(name).length > 1) return { problem: `The address gives "${name}=" twice.` };
      // A NUL would end the game's argument early: seed=1%00junk is no seed 1.
      if (/[\u0000-\u001f\u007f]/.test(query.get(name) || '')) {
        return { problem: `The address holds a control character in ${shown(name)}.` };
      }
    }
    const seedIn = (name, meaning) => {
      const text = query.get(name);
      if (/^[0-9]{1,6}$/.test(text) && Number(text) <= largestSeed) return null;
      if (text === '') return `The address gives "${name}=" without a seed: ${meaning}.`;
      return `${shown(name)} in the address is no seed: ${meaning}.`;
    };
    const seedMeaning = `a seed is a whole number from 0 to ${largestSeed}`;
    const problem =
      (query.has('seed') && seedIn('seed', `${seedMeaning}, the game to play`)) ||
      (query.has('play') && seedIn('play', `${seedMeaning}, the game to watch`)) ||
      (query.has('seed') && query.has('play') &&
       `The address asks to play one game (${shown('seed')}) and to watch another ` +
       `(${shown('play')}): it can do only one of them.`) ||
      (query.has('speed') && !query.has('play') &&
       `${shown('speed')} in the address goes with "play=" only: it is how fast a ` +
       `watched game plays.`) ||
      (query.has('speed') && !(/^[0-9]{1,4}$/.test(query.get('speed')) &&
                               Number(query.get('speed')) >= speeds.slowest &&
                               Number(query.get('speed')) <= speeds.fastest) &&
       `${shown('speed')} in the address is no speed: the speed is the moves a second ` +
       `of a watched game, a whole number from ${speeds.slowest} to ${speeds.fastest}.`);
    if (problem) return { problem };
    const line = [];
    if (query.has('seed')) {
      line.push('--seed', query.get('seed'));
      // A shared position: the seed's game with these moves made.
      if (query.has('moves')) line.push('--moves', query.get('moves'));
    }
    if (query.has('play')) {
      line.push('--play', query.get('play'));
      if (query.has('moves')) line.push(query.get('moves'));
      if (query.has('speed')) line.push('--speed', query.get('speed'));
    }
    return { line };
  }

  // A refused address, and the way to a fresh game: the page without its query.
  function refuseAddress(problem) {
    document.getElementById('address-problem').textContent = problem;
    const fresh = document.getElementById('fresh-game');
    fresh.href = window.location.pathname;
    showPanel('address');
  }

  const errorLines = [];

  function showPanel(id) {
    running = false;
    if (howToPlay.open) howToPlay.close();
    window.tavrelAccess.playing(false);
    canvas.hidden = true;
    controls.hidden = true;
    loading.hidden = true;
    hint.hidden = true;
    const panel = document.getElementById(id);
    panel.hidden = false;
    panel.querySelector('button, a').focus();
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
    // The command line (the address) was not taken, and why: past the page's
    // own checks, what the game says is all there is to say.
    refused: (text) => { told.refused = text; },
    // The game's help or tutorial opened, or closed again ("board").
    screen: (text) => { screen = text; },
    // The game is over: its exit status, 0 after a quit.
    end: (text) => {
      if (text === '0') {
        if (running) showPanel('closed');
      } else if (told.refused && !told.report) {
        refuseAddress(`The game cannot take this address: ${told.refused}.`);
      } else {
        stopped(told.report || errorLines.join('\n') || `The game ended with status ${text}.`);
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

  const address = readAddress(window.location.search);
  window.Module = {
    canvas,
    arguments: address.line || [],
    // The game does not start on an address that the page refused.
    noInitialRun: Boolean(address.problem),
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
      if (address.problem) return;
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
  // Once the page's other parts are in, which the panel puts away too.
  if (address.problem) {
    document.addEventListener('DOMContentLoaded', () => refuseAddress(address.problem));
  }
})();
