// The entry routine: starts the graphics library, builds the game and runs the
// frame loop until the player quits or closes the window.
#pragma once

// Returns after a quit, having shut the library down. A fatal error leaves it
// as an exception, after the library was shut down if it had started.
void runEntryRoutine();
