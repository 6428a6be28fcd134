// The graphics, input and timing operations the game uses. Game code reaches
// the window, drawing, the keyboard and the clock through these alone.
#pragma once

struct DxRect {
    int left, top, right, bottom;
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
int dx_LoadGraph(const char* path, int notUse3DFlag);
int dx_LoadDivGraph(const char* path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                    int cellHeight, int* handles, int notUse3DFlag);
int dx_DeleteGraph(int handle, int logOutFlag);
int dx_DrawGraph(int x, int y, int handle, int transparent);
int dx_DrawString(int x, int y, const char* text, unsigned colour, unsigned edgeColour);
int dx_KeyInputNumber(int x, int y, int largest, int smallest, int cancelAllowed);
// Why the last DxLib_Init, LoadGraph or LoadDivGraph that failed did so, in a
// line naming what failed ("no display: DISPLAY is not set", "data/X.png: not
// a regular file"); empty when none failed. Valid until the next dx_ call.
const char* dx_GetFailureReason();
