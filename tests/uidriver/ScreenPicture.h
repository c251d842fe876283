#pragma once

#include <windows.h>

#include <string>

// Writes what the screen shows in `area` (screen pixels) to a 24-bit BMP file at `path`, as it
// is at the moment of the call. False when the screen could not be read or the file written.
bool saveScreenPicture(const RECT& area, const std::wstring& path);
