// Appended to the game's script (--post-js). A main() that has waited (the
// frame loop sleeps through Asyncify) returns its status to Asyncify, not to
// the runtime that started it, which would report 0 whatever happened: the page
// learns the real status here, through Module.onGameEnd(status).
addOnPostRun(function tellGameEnd() {
  if (Asyncify.currData) {
    Asyncify.whenDone().then(Module['onGameEnd'], function failed(error) {
      Module['onAbort'](error);
    });
  } else {
    Module['onGameEnd'](EXITSTATUS);
  }
});
