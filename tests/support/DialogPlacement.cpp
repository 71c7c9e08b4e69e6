/*
 * Records a modal dialog of this thread while it is up, then closes it. WatchModal starts a thread
 * timer before calling open(). The timer callback finds the active Watch through g_watch, looks
 * through this thread's windows for a visible dialog with the wanted caption, records its handle,
 * rectangle and owner, and posts IDCANCEL so that open() returns. g_watch is saved and restored
 * around each call, so calls can nest. The remaining functions read work areas and window
 * rectangles and compare rectangles as GoogleTest assertion results.
 */
#include "DialogPlacement.h"
#include "WineTestSupport.h"

#include <cstdlib>
#include <string>

namespace {

// The state one WatchModal call shares with the timer callback; ticks counts the callbacks that
// found no match.
struct Watch
{
    const char* caption;
    OpenedDialog seen;
    int ticks;
};
// A timer procedure gets no user data, so the active Watch is reached through this global; it is
// NULL between watches.
Watch* g_watch = NULL;

// Only windows of this thread: other test programs may show the same dialog.
BOOL CALLBACK FindCaptioned(HWND hWnd, LPARAM lParam)
{
    Watch* watch = reinterpret_cast<Watch*>(lParam);
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    // "#32770" is the class of standard dialogs. Returning TRUE goes on to the next window;
    // returning FALSE stops at the first match.
    if (lstrcmpA(cls, "#32770") != 0 || !::IsWindowVisible(hWnd) || WindowText(hWnd) != watch->caption)
        return TRUE;
    watch->seen.hWnd = hWnd;
    return FALSE;
}

void CALLBACK WatchTimerProc(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    Watch* watch = g_watch;
    // A timer that outlives its watch, or fires after the dialog was found, only stops itself.
    if (watch == NULL || watch->seen.hWnd != NULL) {
        ::KillTimer(NULL, idEvent);
        return;
    }
    ::EnumThreadWindows(::GetCurrentThreadId(), FindCaptioned, reinterpret_cast<LPARAM>(watch));
    if (watch->seen.hWnd == NULL) {
        // After 5000 fruitless ticks the timer stops, so a dialog that never comes up leaves
        // nothing running.
        if (++watch->ticks > 5000)
            ::KillTimer(NULL, idEvent);
        return;
    }
    ::KillTimer(NULL, idEvent);
    ::GetWindowRect(watch->seen.hWnd, &watch->seen.rect);
    watch->seen.owner = ::GetWindow(watch->seen.hWnd, GW_OWNER);
    ::PostMessageA(watch->seen.hWnd, WM_COMMAND, IDCANCEL, 0);
}

std::string Describe(const RECT& r)
{
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

} // namespace

OpenedDialog WatchModal(const char* caption, const std::function<void()>& open)
{
    // The Watch lives on this stack frame, which is why g_watch is restored before returning.
    Watch watch = { caption, { NULL, { 0, 0, 0, 0 }, NULL }, 0 };
    Watch* previous = g_watch;
    g_watch = &watch;
    UINT_PTR timer = ::SetTimer(NULL, 0, 1, WatchTimerProc);
    open();
    // When no dialog was found, the timer may still be running; it is killed here. When one was
    // found, the callback has already killed it.
    if (watch.seen.hWnd == NULL)
        ::KillTimer(NULL, timer);
    g_watch = previous;
    return watch.seen;
}

RECT WorkAreaOf(HWND hWnd)
{
    MONITORINFO info;
    info.cbSize = sizeof(info);
    ::GetMonitorInfoA(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

RECT WindowRectOf(HWND hWnd)
{
    RECT r = { 0, 0, 0, 0 };
    ::GetWindowRect(hWnd, &r);
    return r;
}

::testing::AssertionResult CentredOver(const RECT& inner, const RECT& outer)
{
    // Twice the centre, so that odd sizes compare without rounding.
    int dx = (inner.left + inner.right) - (outer.left + outer.right);
    int dy = (inner.top + inner.bottom) - (outer.top + outer.bottom);
    // dx and dy are twice the offset, so a limit of 2 allows one pixel. For example, inner 10..21
    // over outer 0..30 gives dx = 31 - 30 = 1, which passes.
    if (std::abs(dx) <= 2 && std::abs(dy) <= 2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(inner) << " is not centred over " << Describe(outer);
}

::testing::AssertionResult Inside(const RECT& inner, const RECT& outer)
{
    // Shared edges count as inside: an inner rectangle equal to outer passes.
    if (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
        inner.bottom <= outer.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(inner) << " is not inside " << Describe(outer);
}
