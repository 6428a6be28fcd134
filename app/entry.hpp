// The entry routine: starts the graphics library, builds the game and runs the
// frame loop until the player quits or closes the window.
#pragma once

class Tavrel;

enum class ScanOutcome { carryOn, endScan, quit };

// Runs one command character by the command table; the outcome says whether
// the frame's binding scan goes on, ends, or the program quits.
ScanOutcome runCommand(Tavrel& game, char command);

// Returns after a quit, having shut the library down. A fatal error leaves it
// as an exception, after the library was shut down if it had started.
void runEntryRoutine();
