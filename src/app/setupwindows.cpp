/*
 * Keeps one program-wide pointer, null until set and never deleted here.
 */
#include "app/setupwindows.h"

namespace {
SetupWindows* g_current = nullptr;
}

SetupWindows* SetupWindows::current() { return g_current; }

void SetupWindows::setCurrent(SetupWindows* windows) { g_current = windows; }
