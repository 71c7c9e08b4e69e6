// Windows, the handle map and message maps of the class-library layer.
//
// Every window that a CWnd object owns is subclassed with AfxWndProc: a message
// first walks the object's message map (derived class first, then each base);
// a message that no entry takes goes to the window's original procedure.
#ifndef AFX_AFXWND_H
#define AFX_AFXWND_H

#include <windows.h>
#include "afxstr.h"
#include "afxexcept.h"
#include "afxruntime.h"

class CWnd;
class CDC;
class CFont;
class CMenu;

// ---------------------------------------------------------------------------
// Message maps

class CCmdTarget;
typedef void (CCmdTarget::*AFX_PMSG)();

// How a handler is called: its return type and arguments.
enum AfxSig
{
    AfxSig_end = 0,
    AfxSig_vv,      // void ()
    AfxSig_vwl,     // void (UINT, LPARAM)             WM_SYSCOMMAND
    AfxSig_hv,      // HCURSOR ()                      WM_QUERYDRAGICON
    AfxSig_lwl,     // LRESULT (WPARAM, LPARAM)        ON_MESSAGE
    AfxSig_vwww,    // void (UINT, UINT, UINT)         WM_CHAR, WM_KEYDOWN
    AfxSig_is,      // int (LPCREATESTRUCT)            WM_CREATE
    AfxSig_vwii,    // void (UINT, int, int)           WM_SIZE
    AfxSig_bD,      // BOOL (CDC*)                     WM_ERASEBKGND
    AfxSig_vW,      // void (CWnd*)                    WM_SETFOCUS, WM_KILLFOCUS
    AfxSig_vb,      // void (BOOL)                     WM_ENABLE
    AfxSig_vw,      // void (UINT)                     WM_TIMER
    AfxSig_bv,      // BOOL ()                         WM_NCCREATE-less helpers
};

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage;  // window message
    UINT nCode;     // notification code (WM_COMMAND)
    UINT nID;       // control id (WM_COMMAND), 0 for window messages
    UINT nLastID;   // last id of a range
    int nSig;       // AfxSig
    AFX_PMSG pfn;
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const; \
public:

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        (void)sizeof(ThisClass); \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 } \
        }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; \
    }

// The handler is first converted to the matching member of the base class that
// declares the signature, so a handler of the wrong shape does not compile.
#define AFX_MAP_FN(type, fn) reinterpret_cast<AFX_PMSG>(static_cast<type>(fn))

#define ON_COMMAND(id, fn) \
    { WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MAP_FN(void (CCmdTarget::*)(), &ThisClass::fn) },
#define ON_CONTROL(code, id, fn) \
    { WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AfxSig_vv, AFX_MAP_FN(void (CCmdTarget::*)(), &ThisClass::fn) },
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_MESSAGE(msg, fn) \
    { (UINT)(msg), 0, 0, 0, AfxSig_lwl, AFX_MAP_FN(LRESULT (CWnd::*)(WPARAM, LPARAM), &ThisClass::fn) },

#define ON_WM_SYSCOMMAND() \
    { WM_SYSCOMMAND, 0, 0, 0, AfxSig_vwl, AFX_MAP_FN(void (CWnd::*)(UINT, LPARAM), &ThisClass::OnSysCommand) },
#define ON_WM_PAINT() \
    { WM_PAINT, 0, 0, 0, AfxSig_vv, AFX_MAP_FN(void (CWnd::*)(), &ThisClass::OnPaint) },
#define ON_WM_QUERYDRAGICON() \
    { WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv, AFX_MAP_FN(HCURSOR (CWnd::*)(), &ThisClass::OnQueryDragIcon) },
#define ON_WM_CHAR() \
    { WM_CHAR, 0, 0, 0, AfxSig_vwww, AFX_MAP_FN(void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnChar) },
#define ON_WM_KEYDOWN() \
    { WM_KEYDOWN, 0, 0, 0, AfxSig_vwww, AFX_MAP_FN(void (CWnd::*)(UINT, UINT, UINT), &ThisClass::OnKeyDown) },
#define ON_WM_CREATE() \
    { WM_CREATE, 0, 0, 0, AfxSig_is, AFX_MAP_FN(int (CWnd::*)(LPCREATESTRUCT), &ThisClass::OnCreate) },
#define ON_WM_SIZE() \
    { WM_SIZE, 0, 0, 0, AfxSig_vwii, AFX_MAP_FN(void (CWnd::*)(UINT, int, int), &ThisClass::OnSize) },
#define ON_WM_ERASEBKGND() \
    { WM_ERASEBKGND, 0, 0, 0, AfxSig_bD, AFX_MAP_FN(BOOL (CWnd::*)(CDC*), &ThisClass::OnEraseBkgnd) },
#define ON_WM_SETFOCUS() \
    { WM_SETFOCUS, 0, 0, 0, AfxSig_vW, AFX_MAP_FN(void (CWnd::*)(CWnd*), &ThisClass::OnSetFocus) },
#define ON_WM_KILLFOCUS() \
    { WM_KILLFOCUS, 0, 0, 0, AfxSig_vW, AFX_MAP_FN(void (CWnd::*)(CWnd*), &ThisClass::OnKillFocus) },
#define ON_WM_ENABLE() \
    { WM_ENABLE, 0, 0, 0, AfxSig_vb, AFX_MAP_FN(void (CWnd::*)(BOOL), &ThisClass::OnEnable) },
#define ON_WM_DESTROY() \
    { WM_DESTROY, 0, 0, 0, AfxSig_vv, AFX_MAP_FN(void (CWnd::*)(), &ThisClass::OnDestroy) },
#define ON_WM_NCDESTROY() \
    { WM_NCDESTROY, 0, 0, 0, AfxSig_vv, AFX_MAP_FN(void (CWnd::*)(), &ThisClass::OnNcDestroy) },
#define ON_WM_CLOSE() \
    { WM_CLOSE, 0, 0, 0, AfxSig_vv, AFX_MAP_FN(void (CWnd::*)(), &ThisClass::OnClose) },
#define ON_WM_TIMER() \
    { WM_TIMER, 0, 0, 0, AfxSig_vw, AFX_MAP_FN(void (CWnd::*)(UINT), &ThisClass::OnTimer) },

// Root of everything that has a message map.
class CCmdTarget
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    virtual ~CCmdTarget() {}

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of the maps (this class's first) that takes the message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const;
};

// ---------------------------------------------------------------------------
// Geometry helpers

class CPoint : public POINT
{
public:
    CPoint() { x = 0; y = 0; }
    CPoint(int ix, int iy) { x = ix; y = iy; }
};

class CRect : public RECT
{
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    CRect(const RECT& rc) { *static_cast<RECT*>(this) = rc; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }
};

// ---------------------------------------------------------------------------
// CWnd

class CWnd : public CCmdTarget
{
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    virtual ~CWnd();

    HWND m_hWnd;
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object attached to hWnd, or a temporary one that lives until the
    // running modal dialog ends. NULL for a NULL handle.
    static CWnd* FromHandle(HWND hWnd);
    // The object attached to hWnd, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Routes the window's messages through this object's message map.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // Message handling
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message being handled now.
    LRESULT Default();
    virtual void PostNcDestroy() {}
    // Owner-draw requests of a child control arrive here (see CButton).
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}

    // Creation
    virtual BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName,
                          DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                          LPVOID lpParam = NULL);
    virtual BOOL DestroyWindow();

    // Window state
    void SetWindowText(LPCSTR lpszString) { ::SetWindowTextA(m_hWnd, lpszString); }
    void GetWindowText(CString& rString) const;
    int GetWindowTextLength() const { return ::GetWindowTextLengthA(m_hWnd); }
    BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    void MoveWindow(int x, int y, int cx, int cy, BOOL bRepaint = TRUE) { ::MoveWindow(m_hWnd, x, y, cx, cy, bRepaint); }
    void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE);
    void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
    void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
    void ScreenToClient(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
    void ClientToScreen(LPRECT lpRect) const;
    void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, NULL, bErase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    DWORD GetStyle() const { return (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_STYLE); }
    DWORD GetExStyle() const { return (DWORD)::GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE); }
    BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
    CMenu* GetSystemMenu(BOOL bRevert) const;
    HICON SetIcon(HICON hIcon, BOOL bBigIcon)
    {
        return (HICON)SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, (LPARAM)hIcon);
    }
    void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
    CFont* GetFont() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::SendMessageA(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const
    {
        return ::PostMessageA(m_hWnd, message, wParam, lParam);
    }
    // A message box owned by this window; the caption defaults to the application's name.
    int MessageBox(LPCSTR lpszText, LPCSTR lpszCaption = NULL, UINT nType = MB_OK);

    // Handlers whose default is the window's own processing; message maps name them.
    void OnSysCommand(UINT nID, LPARAM lParam) { (void)nID; (void)lParam; Default(); }
    void OnPaint() { Default(); }
    HCURSOR OnQueryDragIcon() { return (HCURSOR)Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    int OnCreate(LPCREATESTRUCT) { return (int)Default(); }
    void OnSize(UINT, int, int) { Default(); }
    BOOL OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnEnable(BOOL) { Default(); }
    void OnDestroy() { Default(); }
    void OnClose() { Default(); }
    void OnTimer(UINT) { Default(); }
    // Lets the original procedure see the last message, then detaches the
    // object and calls PostNcDestroy.
    void OnNcDestroy();

    DECLARE_MESSAGE_MAP()

protected:
    WNDPROC m_pfnSuper;     // the window's procedure before subclassing

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

// A window class for windows that CWnd::CreateEx makes; the name stays valid
// for the life of the process. The class's procedure attaches the object that
// CreateEx runs for at the window's first message, so its handlers see
// WM_NCCREATE and WM_CREATE. Registered once per set of arguments.
LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = NULL, HBRUSH hbrBackground = NULL,
                           HICON hIcon = NULL);

// The window procedure of every subclassed window.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Deletes the temporary objects that FromHandle made on this thread.
void AfxDeleteTempMap();

class CMenu
{
public:
    HMENU m_hMenu;
    explicit CMenu(HMENU h = NULL) : m_hMenu(h) {}
    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = NULL)
    {
        return ::AppendMenuA(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
    }
};

#endif
