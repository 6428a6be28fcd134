// The graphics, input and timing operations the game uses. Game code reaches
// the window, drawing, the keyboard and the clock through these alone.
#pragma once

struct DxRect {
    int left, top, right, bottom;
};

// The mouse or a finger, in the game's own pixels (the window's enlargement
// taken out): where it is and whether it is pressed (the left button held, a
// finger on the screen). Each press and each release shows in a snapshot of
// its own, in order, at the place it happened, so a tap quicker than a frame
// is never lost.
struct DxPointer {
    int x, y;  // -1, -1 until the pointer was first seen over the window
    int pressed;
};

int dx_SetGraphMode(int width, int height, int colourDepth, int refreshRate);
int dx_ChangeWindowMode(int windowed);
int dx_SetWindowText(const char* title);
int dx_DxLib_Init();
int dx_DxLib_End();
int dx_ProcessMessage();
int dx_WaitTimer(int milliseconds);
int dx_ClearDrawScreen(const DxRect* rect);
int dx_GetHitKeyStateAll(char* keyStates);
// The pointer's snapshot, the pointer's counterpart of dx_GetHitKeyStateAll.
int dx_GetPointerState(DxPointer* pointer);
int dx_LoadGraph(const char* path, int notUse3DFlag);
int dx_LoadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                    int cellHeight, int* handles, int notUse3DFlag);
int dx_DeleteGraph(int handle, int logOutFlag);
// The size of a loaded picture (one cell of a divided one) in *width and
// *height; -1, leaving them as they are, for a handle that holds none or a
// back end that keeps no pictures.
int dx_GetGraphSize(int handle, int* width, int* height);
int dx_DrawGraph(int x, int y, int handle, int transparent);
int dx_DrawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour);
int dx_KeyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed);
// Why the last DxLib_Init, LoadGraph or LoadDivGraph that failed did so, in a
// line naming what failed ("no display: DISPLAY is not set", "data/X.png: not
// a regular file"); empty when none failed. Valid until the next dx_ call.
const char* dx_GetFailureReason();
// Tells the web page around the game something it may act on or show: `what`
// names the kind ("screen": which of the game's screens is open), `text` the
// news. Elsewhere no one hears it. Always returns 0.
int dx_TellPage(const char* what, const char* text);
