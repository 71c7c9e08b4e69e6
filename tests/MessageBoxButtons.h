// Which push buttons the message boxes of a test offered.
#ifndef TESTS_MESSAGEBOXBUTTONS_H
#define TESTS_MESSAGEBOXBUTTONS_H

#include <windows.h>

#include <algorithm>
#include <vector>

// The push buttons of each message box that opens while it lives. The box is
// not visible yet when it is activated, so a button counts when its own
// WS_VISIBLE style is set (the box hides the buttons it does not use).
class MessageBoxButtons
{
public:
    MessageBoxButtons() : m_hook(::SetWindowsHookExA(WH_CBT, CbtProc, NULL, ::GetCurrentThreadId()))
    {
        s_current = this;
    }
    ~MessageBoxButtons()
    {
        ::UnhookWindowsHookEx(m_hook);
        s_current = NULL;
    }
    const std::vector<std::vector<int>>& Seen() const { return m_seen; }

private:
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam)
    {
        if (nCode == HCBT_ACTIVATE && s_current != NULL)
            s_current->OnActivate(reinterpret_cast<HWND>(wParam));
        return ::CallNextHookEx(NULL, nCode, wParam, lParam);
    }
    void OnActivate(HWND hWnd)
    {
        // A message box is a dialog of the system's, not of this program's module.
        char cls[32] = "";
        ::GetClassNameA(hWnd, cls, sizeof(cls));
        if (lstrcmpA(cls, "#32770") != 0 ||
            (HINSTANCE)::GetWindowLongPtrA(hWnd, GWLP_HINSTANCE) == ::GetModuleHandleA(NULL) ||
            std::find(m_boxes.begin(), m_boxes.end(), hWnd) != m_boxes.end())
            return;
        m_boxes.push_back(hWnd);
        std::vector<int> buttons;
        for (int id : { IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO }) {
            HWND b = ::GetDlgItem(hWnd, id);
            if (b && (::GetWindowLongA(b, GWL_STYLE) & WS_VISIBLE))
                buttons.push_back(id);
        }
        m_seen.push_back(buttons);
    }
    static inline MessageBoxButtons* s_current = NULL;
    HHOOK m_hook;
    std::vector<HWND> m_boxes;
    std::vector<std::vector<int>> m_seen;
};

#endif
