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
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (error) {
    tell('This browser keeps no games for this page: ' + error);
    return;
  }
  var copying = false;
  var again = false;
  // One copy at a time; writes made meanwhile go with the next.
  Module['tavrelStoreWrites'] = function storeWrites() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function stored(error) {
      copying = false;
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
