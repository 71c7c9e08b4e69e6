// Standard controls.
#ifndef AFX_AFXCTRL_H
#define AFX_AFXCTRL_H

#include "afxwnd.h"

class CButton : public CWnd
{
public:
    // Each wrapper sends the matching button message to the control's window and casts the raw
    // result.
    UINT GetState() const { return (UINT)SendMessage(BM_GETSTATE); }
    int GetCheck() const { return (int)SendMessage(BM_GETCHECK); }
    void SetCheck(int nCheck) { SendMessage(BM_SETCHECK, nCheck); }
    // Owner-drawn buttons paint here; the parent hands WM_DRAWITEM on.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) { (void)lpDrawItemStruct; }
};

class CEdit : public CWnd
{
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
    {
        return CreateEx(0, "EDIT", NULL, dwStyle, rect, pParentWnd, nID);
    }
    // EM_SETSEL takes the start and end character positions. Unless bNoScroll is set,
    // EM_SCROLLCARET follows so the caret comes into view.
    void SetSel(int nStartChar, int nEndChar, BOOL bNoScroll = FALSE)
    {
        SendMessage(EM_SETSEL, nStartChar, nEndChar);
        if (!bNoScroll)
            SendMessage(EM_SCROLLCARET);
    }
    DWORD GetSel() const { return (DWORD)SendMessage(EM_GETSEL); }
    // In Win32, a limit of 0 asks for the control's maximum length, not for zero characters.
    void LimitText(int nChars = 0) { SendMessage(EM_LIMITTEXT, nChars); }
    void ReplaceSel(LPCSTR lpszNewText, BOOL bCanUndo = FALSE)
    {
        // bCanUndo travels in wParam, so the replacement can be undone.
        SendMessage(EM_REPLACESEL, bCanUndo, (LPARAM)lpszNewText);
    }
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return (BOOL)SendMessage(EM_SETREADONLY, bReadOnly); }
};

class CStatic : public CWnd
{
};

class CComboBox : public CWnd
{
public:
    int GetCount() const { return (int)SendMessage(CB_GETCOUNT); }
    int GetCurSel() const { return (int)SendMessage(CB_GETCURSEL); }
    int SetCurSel(int nSelect) { return (int)SendMessage(CB_SETCURSEL, nSelect); }
    // CB_ADDSTRING returns the new item's index, or CB_ERR or CB_ERRSPACE on failure.
    int AddString(LPCSTR lpszString) { return (int)SendMessage(CB_ADDSTRING, 0, (LPARAM)lpszString); }
    int SelectString(int nStartAfter, LPCSTR lpszString)
    {
        // A start index of -1 searches the whole list from the beginning. The result is the
        // selected index or CB_ERR.
        return (int)SendMessage(CB_SELECTSTRING, nStartAfter, (LPARAM)lpszString);
    }
    void GetLBText(int nIndex, CString& rString) const;
};

#endif
