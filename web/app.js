// The page as an app: keeps the site for play without the network (the service
// worker), says when a new version of the game has come and when it starts,
// and offers to install the page where the browser can.
(function app() {
  'use strict';

  const note = document.getElementById('app-note');
  const install = document.getElementById('install');
  let noteShownAt = 0;
  const readyText = 'A new version of Tavrel is ready: it starts the next time you open it.';

  function say(text) {
    note.textContent = text;
    note.hidden = false;
    noteShownAt = performance.now();
  }
  // A tap or a click puts the note away, but not the one that brought it.
  note.addEventListener('click', () => {
    if (performance.now() - noteShownAt > 300) note.hidden = true;
  });

  const installed = () => window.matchMedia('(display-mode: standalone)').matches ||
    window.navigator.standalone === true;

  // Chromium's browsers offer their own prompt; the others (Safari, Firefox on
  // phones) install from their menu, which the button then explains.
  let prompt = null;
  window.addEventListener('beforeinstallprompt', (event) => {
    event.preventDefault();
    prompt = event;
    install.hidden = false;
    window.dispatchEvent(new Event('resize'));
  });
  window.addEventListener('appinstalled', () => {
    prompt = null;
    install.hidden = true;
    window.dispatchEvent(new Event('resize'));
  });
  if (!installed() && !('onbeforeinstallprompt' in window)) install.hidden = false;
  install.addEventListener('click', async () => {
    install.blur();
    if (prompt === null) {
      say('To install Tavrel, open the browser\'s Share button or menu and choose ' +
          '"Add to Home Screen".');
      return;
    }
    const asked = prompt;
    prompt = null;
    await asked.prompt();
    if ((await asked.userChoice).outcome !== 'accepted') prompt = asked;
    else install.hidden = true;
    window.dispatchEvent(new Event('resize'));
  });

  if (!('serviceWorker' in navigator)) return;

  // Which build the page runs, told by the service worker that serves it:
  // a build other than the last one seen has come since the last start. Kept
  // by the worker's scope, as another copy of the site on this host keeps its own.
  navigator.serviceWorker.addEventListener('message', (event) => {
    if (event.data?.build === undefined) return;
    const key = `tavrel-build ${event.data.scope}`;
    let last = null;
    try {
      last = window.localStorage.getItem(key);
      window.localStorage.setItem(key, event.data.build);
    } catch {
      return;  // no storage (a private window of some browsers): nothing to compare
    }
    document.documentElement.dataset.build = event.data.build;
    if (last !== null && last !== event.data.build) say('This is a new version of Tavrel.');
  });
  const askBuild = () => navigator.serviceWorker.controller?.postMessage('build');
  navigator.serviceWorker.addEventListener('controllerchange', askBuild);
  askBuild();

  // A new build is fetched whole while this one plays, and takes over at the
  // next start, when no page of the old one is left.
  function watch(worker) {
    worker.addEventListener('statechange', () => {
      if (worker.state === 'installed' && navigator.serviceWorker.controller) {
        say(readyText);
      }
    });
  }
  function register() {
    navigator.serviceWorker.register('service-worker.js', { updateViaCache: 'none' })
      .then((registration) => {
        if (registration.waiting && navigator.serviceWorker.controller) {
          say(readyText);
        }
        if (registration.installing) watch(registration.installing);
        registration.addEventListener('updatefound', () => watch(registration.installing));
      })
      .catch((error) => console.warn(`No play without the network: ${error}`));
  }
  // Not before the game's own files are in: the worker fetches them all again.
  const loaded = new Promise((resolve) => {
    if (document.readyState === 'complete') resolve();
    else window.addEventListener('load', resolve, { once: true });
  });
  Promise.all([loaded, window.tavrelWasm.catch(() => null)]).then(register);
})();
