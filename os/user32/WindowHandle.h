#pragma once
// A window of the window stand-in is known to its callers only by this handle.

struct HWND__;
using HWND = HWND__*;
