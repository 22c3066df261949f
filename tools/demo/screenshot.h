// Screenshots of the demo's own windows, taken by the program itself: a window and its child
// windows are painted into a memory bitmap (PrintWindow) and written as a PNG file. This works
// under Wine's null display driver too, where nothing can be read back from the screen.
#pragma once

#include <windows.h>

#include <string>

// Writes the top-level window, frame included, to path. False with a reason in error when
// the window cannot be painted, paints as one flat colour, or the file cannot be written.
bool SaveWindowScreenshot(HWND window, const std::wstring& path, std::wstring& error);
