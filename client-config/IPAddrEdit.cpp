/*
 * Filters the keys of one octet field and hands navigation to its CIPAddrCtl through HandleKey,
 * using the m_pParent that SetParentCtrl must set before any key arrives.
 */
#include "IPAddrEdit.h"
#include "IPAddrCtl.h"

namespace {

bool IsDialogWindow(HWND hWnd)
{
    // Sixteen characters hold the system dialog class name "#32770"; a longer name is cut and
    // never matches.
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    return lstrcmpA(cls, "#32770") == 0;
}

} // namespace

BEGIN_MESSAGE_MAP(CIPAddrEdit, CEdit)
    ON_WM_CHAR()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CIPAddrEdit::CIPAddrEdit() : m_pParent(NULL) {}

CIPAddrEdit::~CIPAddrEdit()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd))
        DestroyWindow();
}

void CIPAddrEdit::SetParentCtrl(CIPAddrCtl* pParent)
{
    m_pParent = pParent;
}

void CIPAddrEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Navigation characters never enter the text.
    if (nChar == '\t' || nChar == '\r' || nChar == ' ' || nChar == '.') {
        m_pParent->HandleKey(nChar, nRepCnt, nFlags, this);
        return;
    }
    // Characters below 0x20 and 0x7F, such as Backspace, keep their usual edit behaviour.
    if ((nChar >= '0' && nChar <= '9') || nChar < 0x20 || nChar == 0x7F) {
        Default();
        // A full field (also one that refused the character by its limit) is
        // checked and left for the next one.
        if (GetWindowTextLength() == 3)
            m_pParent->HandleKey(kIPAddrFieldFull, 0, nFlags, this);
        return;
    }
    ::MessageBeep(0xFFFFFFFF);
}

void CIPAddrEdit::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (nChar == VK_LEFT || nChar == VK_RIGHT) {
        POINT caret = { 0, 0 };
        ::GetCaretPos(&caret);
        // The character index under the caret: 0 is the left end and the text length is the right
        // end.
        int index = LOWORD(SendMessage(EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
        if (nChar == VK_LEFT && index == 0)
            m_pParent->HandleKey(VK_LEFT, nRepCnt, nFlags, this);
        else if (nChar == VK_RIGHT && index == GetWindowTextLength())
            m_pParent->HandleKey(VK_RIGHT, nRepCnt, nFlags, this);
        // The field still moves its own caret after handing the key on.
        Default();
        return;
    }
    if (nChar == VK_ESCAPE) {
        // A control on a page inside a dialog: Escape cancels the outer dialog.
        HWND hHolder = ::GetParent(m_pParent->m_hWnd);
        HWND hOuter = hHolder ? ::GetParent(hHolder) : NULL;
        if (hHolder && hOuter && IsDialogWindow(hHolder) && IsDialogWindow(hOuter)) {
            HWND hCancel = ::GetDlgItem(hOuter, IDCANCEL);
            if (hCancel != NULL) {
                ::SendMessageA(hOuter, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), (LPARAM)hCancel);
                return;
            }
        }
    }
    // Everywhere else, Escape and every other key get the default edit handling.
    Default();
}
