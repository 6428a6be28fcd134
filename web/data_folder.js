// Prepended to the game's script (--pre-js): the player's data folder on the
// page is a folder kept in the browser's IndexedDB. It is read in before the
// game starts and copied back after each write the game makes there
// (files::storeWrites). Where the browser keeps nothing (a private window,
// storage blocked or full) the page is told through
// Module.tavrelStorageProblem(text), and the game plays on with the folder in
// memory only.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function mountDataFolder() {
  var folder = '/player-data';
  var told = false;
  function tell(text) {
    if (told) return;
    told = true;
    if (Module['tavrelStorageProblem']) Module['tavrelStorageProblem'](text);
    else console.warn(text);
  }
  FS.mkdir(folder);
  ENV['XDG_DATA_HOME'] = folder;
  // Without IndexedDB the runtime's IDBFS would abort the whole game.
  var hasIndexedDB = false;
  try {
    hasIndexedDB = typeof indexedDB !== 'undefined' && !!indexedDB;
  } catch (error) {
    // a browser that forbids even looking at it
  }
  if (!hasIndexedDB) {
    tell('This browser keeps no games for this page');
    return;
  }
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    tell('This browser keeps no games for this page: ' + error);
    return;
  }
  var again = false;
  // One copy at a time; writes made meanwhile go with the next. The page (and
  // its test) can see whether a copy is under way and how many were made.
  var storage = Module['tavrelStorage'] = { copying: false, copies: 0 };
  Module['tavrelStoreWrites'] = function storeWrites() {
    if (storage.copying) {
      again = true;
      return;
    }
    storage.copying = true;
    FS.syncfs(false, function stored(error) {
      storage.copying = false;
      storage.copies += 1;
      if (error) tell('The browser did not keep the game: ' + (error.message || error));
      if (again) {
        again = false;
        storeWrites();
      }
    });
  };
  addRunDependency('tavrel-data-folder');
  FS.syncfs(true, function loaded(error) {
    if (error) tell('The browser gives this page no storage: ' + (error.message || error));
    removeRunDependency('tavrel-data-folder');
  });
});
