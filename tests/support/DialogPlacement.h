// Helpers for tests of where dialogs open: a modal dialog watched from inside
// its own message loop, the work area, and centres compared.
#ifndef TESTS_DIALOGPLACEMENT_H
#define TESTS_DIALOGPLACEMENT_H

#include "afxwin.h"

#include <gtest/gtest.h>

#include <functional>

// A modal dialog as it stood once it was up.
struct OpenedDialog
{
    HWND hWnd;      // NULL when no such dialog came up
    RECT rect;      // its window rectangle, in screen coordinates
    HWND owner;
};

// Runs open(), which is to run a modal dialog of this thread with the given
// caption; from inside that dialog's loop the dialog is recorded and ended
// with IDCANCEL.
OpenedDialog WatchModal(const char* caption, const std::function<void()>& open);

// The work area of the monitor nearest to hWnd.
RECT WorkAreaOf(HWND hWnd);

RECT WindowRectOf(HWND hWnd);

// Whether the centre of inner lies within one pixel (rounding) of the centre
// of outer.
::testing::AssertionResult CentredOver(const RECT& inner, const RECT& outer);

// Whether inner lies wholly inside outer.
::testing::AssertionResult Inside(const RECT& inner, const RECT& outer);

#endif
