/*
 * Routes Windows messages to C++ window objects. A process-wide map, guarded by a mutex, ties each
 * attached handle to its CWnd; per-thread maps hold throwaway wrappers for handles that no object
 * owns. SubclassWindow points a window at AfxWndProc, which records the current message for
 * Default, walks the object's message-map chain through OnWndMsg and otherwise falls back to the
 * procedure saved at subclassing. CreateEx and the classes from AfxRegisterWndClass share a
 * thread-local pointer, so the object is attached at its window's first message. At WM_NCDESTROY
 * the object restores the original procedure, detaches and gets PostNcDestroy.
 */
#include "afxwnd.h"
#include "afxapp.h"
#include "afxgdi.h"
#include "afxctrl.h"

#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

// ---------------------------------------------------------------------------
// Message maps

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // CCmdTarget ends every chain: its map has no entries and a NULL base, so FindMessageEntry
    // stops here.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, AfxSig_end, (AFX_PMSG)0 } };
    static const AFX_MSGMAP map = { NULL, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nMsg, UINT nCode, UINT nID) const
{
    // Searches derived maps first, following each map's base function until it reaches a map whose
    // base is NULL.
    for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : NULL) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != nMsg)
                continue;
            // Commands match on notification code and an inclusive id range: a click on button 1
            // arrives as wParam 0x00000001, which is code 0 and id 1, and matches an entry with
            // nCode 0 and nID = nLastID = 1. Other messages match on the message alone.
            if (nMsg == WM_COMMAND && (e->nCode != nCode || nID < e->nID || nID > e->nLastID))
                continue;
            return e;
        }
        if (map->pfnGetBaseMap == NULL)
            break;
    }
    return NULL;
}

// ---------------------------------------------------------------------------
// Handle maps: permanent objects (attached by the program) are shared by all
// threads; temporary wrappers belong to the thread that asked for them.

namespace {

std::mutex g_mapLock;
std::map<HWND, CWnd*>& PermanentMap()
{
    static std::map<HWND, CWnd*> map;
    return map;
}

struct TempMaps
{
    // The maps own their wrappers: clearing them deletes the objects, so pointers from FromHandle
    // go stale after AfxDeleteTempMap, or after a Detach of that handle.
    std::map<HWND, std::unique_ptr<CWnd>> windows;
    std::map<HMENU, std::unique_ptr<CMenu>> menus;
};
thread_local TempMaps t_temp;

// The message being handled on this thread, for Default().
struct CurrentMessage
{
    HWND hWnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
thread_local CurrentMessage t_current = { NULL, 0, 0, 0 };

void AddPermanent(HWND h, CWnd* p)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    PermanentMap()[h] = p;
}

void RemovePermanent(HWND h)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    PermanentMap().erase(h);
}

} // namespace

CMenu* AfxTempMenu(HMENU hMenu)
{
    if (hMenu == NULL)
        return NULL;
    std::unique_ptr<CMenu>& slot = t_temp.menus[hMenu];
    if (!slot)
        slot.reset(new CMenu(hMenu));
    return slot.get();
}

void AfxDeleteTempMap()
{
    t_temp.windows.clear();
    t_temp.menus.clear();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(g_mapLock);
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? NULL : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (hWnd == NULL)
        return NULL;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    // A handle with no attached object gets one wrapper per thread, reused on later calls;
    // AfxWndProc never finds it.
    std::unique_ptr<CWnd>& slot = t_temp.windows[hWnd];
    if (!slot) {
        slot.reset(new CWnd);
        slot->m_hWnd = hWnd;    // a wrapper only: not in the permanent map
    }
    return slot.get();
}

// ---------------------------------------------------------------------------
// CWnd

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// The application's main window is the object, not just its window: once
// either is gone the application has no main window.
void ForgetAsMainWindow(const CWnd* pWnd)
{
    CWinApp* app = AfxGetApp();
    if (app != NULL && app->m_pMainWnd == pWnd)
        app->m_pMainWnd = NULL;
}

} // namespace

CWnd::CWnd() : m_hWnd(NULL), m_pfnSuper(NULL) {}

CWnd::~CWnd()
{
    ForgetAsMainWindow(this);
    if (m_hWnd != NULL && FromHandlePermanent(m_hWnd) == this) {
        // The object goes before its window: the window must not call into it.
        HWND h = m_hWnd;
        // Restoring the original procedure first lets the window's later messages, its destruction
        // included, reach that procedure rather than AfxWndProc's bare DefWindowProcA fallback.
        if (m_pfnSuper)
            UnsubclassWindow();
        else
            Detach();
        // Only top-level windows are destroyed here; a child window is left for its parent to
        // destroy.
        if (::IsWindow(h) && (::GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD) == 0)
            ::DestroyWindow(h);
    }
}

BOOL CWnd::Attach(HWND hWnd)
{
    if (hWnd == NULL)
        return FALSE;
    m_hWnd = hWnd;
    AddPermanent(hWnd, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND h = m_hWnd;
    if (h != NULL) {
        // Removes the permanent entry and this thread's wrapper for the handle; wrappers made on
        // other threads stay.
        RemovePermanent(h);
        t_temp.windows.erase(h);
    }
    m_hWnd = NULL;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // If the window already runs AfxWndProc, the old procedure is not kept, so DefWindowProc
    // cannot loop back into AfxWndProc.
    WNDPROC old = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)AfxWndProc);
    if (old != AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND h = ::GetDlgItem(pParent->m_hWnd, nID);
    return h != NULL && SubclassWindow(h);
}

HWND CWnd::UnsubclassWindow()
{
    if (m_pfnSuper) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
        m_pfnSuper = NULL;
    }
    return Detach();
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (m_pfnSuper)
        return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Replays the message that AfxWndProc recorded on this thread to this object's window.
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Owner-draw requests go to the control's own object.
    if (message == WM_DRAWITEM) {
        LPDRAWITEMSTRUCT dis = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
        // For ODT_MENU, hwndItem is not a window, so menus are left to the message map.
        if (dis && dis->CtlType != ODT_MENU) {
            if (CWnd* child = FromHandlePermanent(dis->hwndItem)) {
                child->DrawItem(dis);
                *pResult = TRUE;
                return TRUE;
            }
        }
    }

    // Window messages search with code and id 0; only WM_COMMAND splits wParam into an id (low
    // word) and a notification code (high word).
    UINT nCode = 0, nID = 0;
    if (message == WM_COMMAND) {
        nCode = HIWORD(wParam);
        nID = LOWORD(wParam);
    }
    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(message, nCode, nID);
    if (e == NULL)
        return FALSE;

    // Entries store every handler as one pointer type; the union reads it back as the type its
    // signature names, matching the cast that AFX_MAP_FN made.
    union {
        AFX_PMSG pfn;
        void (CCmdTarget::*pfn_vv)();
        void (CWnd::*pfn_wvv)();
        void (CWnd::*pfn_vwl)(UINT, LPARAM);
        HCURSOR (CWnd::*pfn_hv)();
        LRESULT (CWnd::*pfn_lwl)(WPARAM, LPARAM);
        void (CWnd::*pfn_vwww)(UINT, UINT, UINT);
        int (CWnd::*pfn_is)(LPCREATESTRUCT);
        void (CWnd::*pfn_vwii)(UINT, int, int);
        BOOL (CWnd::*pfn_bD)(CDC*);
        void (CWnd::*pfn_vW)(CWnd*);
        void (CWnd::*pfn_vb)(BOOL);
        void (CWnd::*pfn_vw)(UINT);
    } mmf;
    mmf.pfn = e->pfn;
    LRESULT result = 0;
    switch (e->nSig) {
    case AfxSig_vv:
        // ON_COMMAND and ON_CONTROL store a CCmdTarget member and window-message entries a CWnd
        // member, so each is called as the type it was stored as.
        if (message == WM_COMMAND)
            (this->*mmf.pfn_vv)();
        else
            (this->*mmf.pfn_wvv)();
        break;
    case AfxSig_vwl: (this->*mmf.pfn_vwl)((UINT)wParam, lParam); break;
    case AfxSig_hv: result = (LRESULT)(this->*mmf.pfn_hv)(); break;
    case AfxSig_lwl: result = (this->*mmf.pfn_lwl)(wParam, lParam); break;
    case AfxSig_vwww:
        (this->*mmf.pfn_vwww)((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_is: result = (this->*mmf.pfn_is)(reinterpret_cast<LPCREATESTRUCT>(lParam)); break;
    // Casting through short keeps negative coordinates (a low word of 0xFFF6 gives -10); WM_SIZE
    // with lParam 0x00C80190 gives 400 and 200.
    case AfxSig_vwii:
        (this->*mmf.pfn_vwii)((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
        break;
    case AfxSig_bD: {
        // Wraps the DC from wParam only for the call and detaches it before the wrapper is
        // destroyed.
        CDC dc;
        dc.Attach(reinterpret_cast<HDC>(wParam));
        result = (this->*mmf.pfn_bD)(&dc);
        dc.Detach();
        break;
    }
    case AfxSig_vW: (this->*mmf.pfn_vW)(FromHandle(reinterpret_cast<HWND>(wParam))); break;
    case AfxSig_vb: (this->*mmf.pfn_vb)((BOOL)wParam); break;
    case AfxSig_vw: (this->*mmf.pfn_vw)((UINT)wParam); break;
    // Unknown signatures, AfxSig_bv included, count as not handled, so the message falls through
    // to DefWindowProc.
    default: return FALSE;
    }
    *pResult = result;
    return TRUE;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == NULL)
        return ::DefWindowProcA(hWnd, message, wParam, lParam);

    // Saved and restored so that a message sent from inside a handler does not leave Default
    // looking at the inner message.
    CurrentMessage saved = t_current;
    t_current = { hWnd, message, wParam, lParam };
    LRESULT result = 0;
    try {
        // WM_NCDESTROY bypasses WindowProc, so the original procedure sees it only once, forwarded
        // by OnNcDestroy.
        if (message == WM_NCDESTROY) {
            pWnd->OnWndMsg(message, wParam, lParam, &result);
            // Whether or not a handler took it, the object lets go of its window.
            if (CWnd::FromHandlePermanent(hWnd) == pWnd)
                pWnd->OnNcDestroy();
        } else {
            result = pWnd->WindowProc(message, wParam, lParam);
        }
    } catch (CException* e) {
        // An error that a handler did not catch: report it, the window lives on.
        e->ReportError();
        // Caught by pointer and disposed of with Delete after the report; the message returns 0
        // unless a result was set before the throw.
        e->Delete();
    }
    t_current = saved;
    return result;
}

void CWnd::OnNcDestroy()
{
    // Runs only for the object still attached to this window, so a second call, or a call on a
    // detached object, does nothing.
    if (FromHandlePermanent(m_hWnd) != this)
        return;
    ForgetAsMainWindow(this);
    WNDPROC super = m_pfnSuper;
    HWND h = m_hWnd;
    if (super) {
        ::SetWindowLongPtrA(h, GWLP_WNDPROC, (LONG_PTR)super);
        m_pfnSuper = NULL;
    }
    Detach();
    if (super)
        ::CallWindowProcA(super, h, WM_NCDESTROY, t_current.wParam, t_current.lParam);
    // Called last: neither this method nor AfxWndProc touches the object after it returns, so an
    // override may delete it.
    PostNcDestroy();
}

// ---------------------------------------------------------------------------
// Window classes of the framework

namespace {

// The object that CreateEx is making a window for on this thread.
thread_local CWnd* t_pWndInit = NULL;

// Procedure of the classes from AfxRegisterWndClass: the first message of a
// window that CreateEx makes attaches the waiting object, and from then on the
// framework's default processing of the window ends here, in DefWindowProcA.
LRESULT CALLBACK AfxClassWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* pWnd = t_pWndInit;
    if (pWnd != NULL && CWnd::FromHandlePermanent(hWnd) == NULL) {
        // Cleared before attaching, so a window created while this message is handled cannot take
        // the same object.
        t_pWndInit = NULL;
        pWnd->SubclassWindow(hWnd);
        // The first message itself is dispatched through the object's map rather than dropped.
        return AfxWndProc(hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

std::mutex g_classLock;

} // namespace

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon)
{
    static std::set<std::string> s_names;   // node-based: the returned names never move
    char name[128];
    HINSTANCE hInst = AfxGetInstanceHandle();
    // Equal arguments give equal names (class style 0x3 appears as ":3:" after the instance), so
    // each combination is registered only once.
    std::snprintf(name, sizeof(name), "Afx:%p:%x:%p:%p:%p", (void*)hInst, nClassStyle, (void*)hCursor,
                  (void*)hbrBackground, (void*)hIcon);
    std::lock_guard<std::mutex> lock(g_classLock);
    auto it = s_names.find(name);
    if (it != s_names.end())
        return it->c_str();
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, name, &wc)) {
        wc = WNDCLASSA();
        wc.style = nClassStyle;
        wc.lpfnWndProc = AfxClassWndProc;
        wc.hInstance = hInst;
        wc.hIcon = hIcon;
        wc.hCursor = hCursor;
        wc.hbrBackground = hbrBackground;
        wc.lpszClassName = name;
        ::RegisterClassA(&wc);
    }
    return s_names.insert(name).first->c_str();
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    HWND hParent = pParentWnd ? pParentWnd->m_hWnd : NULL;
    HMENU hMenu = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : NULL;
    // A class from AfxRegisterWndClass attaches this object at the first message.
    CWnd* pWndInitSaved = t_pWndInit;
    // Saved and restored so that a CreateEx nested inside this window's creation messages does not
    // lose the outer object.
    t_pWndInit = this;
    HWND h = ::CreateWindowExA(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, hParent, hMenu,
                               AfxGetInstanceHandle(), lpParam);
    t_pWndInit = pWndInitSaved;
    // After success, a window whose class did not attach this object during creation, such as a
    // system control class, is subclassed afterwards and so misses its creation messages.
    if (h == NULL)
        return FALSE;
    // A window class of the program may have attached its object already.
    if (FromHandlePermanent(h) == NULL)
        SubclassWindow(h);
    else
        m_hWnd = h;
    return TRUE;
}

BOOL CWnd::DestroyWindow()
{
    if (m_hWnd == NULL)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

void CWnd::GetWindowText(CString& rString) const
{
    // One byte more leaves room for the terminator; if the text turns out shorter than the
    // reported length, ReleaseBuffer cuts at the first NUL.
    int n = ::GetWindowTextLengthA(m_hWnd);
    ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(n + 1), n + 1);
    rString.ReleaseBuffer();
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : NULL, x, y, cx, cy, nFlags);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

static BOOL ModifyLong(HWND h, int index, DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    DWORD old = (DWORD)::GetWindowLongPtrA(h, index);
    // Removing WS_CAPTION (0x00C00000) from 0x00CF0000 gives 0x000F0000; adding bits that are
    // already set changes nothing and returns FALSE.
    DWORD now = (old & ~dwRemove) | dwAdd;
    if (old == now)
        return FALSE;
    ::SetWindowLongPtrA(h, index, (LONG_PTR)now);
    // The caller's flags, such as SWP_FRAMECHANGED, ride on a call that otherwise moves, sizes and
    // reorders nothing.
    if (nFlags != 0)
        ::SetWindowPos(h, NULL, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags)
{
    return ModifyLong(m_hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

CMenu* AfxTempMenu(HMENU hMenu);

CMenu* CWnd::GetSystemMenu(BOOL bRevert) const
{
    return AfxTempMenu(::GetSystemMenu(m_hWnd, bRevert));
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    SendMessage(WM_SETFONT, (WPARAM)(pFont ? pFont->m_hObject : NULL), bRedraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle((HFONT)SendMessage(WM_GETFONT));
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBoxA(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

void CComboBox::GetLBText(int nIndex, CString& rString) const
{
    // CB_ERR (-1) for a bad index leaves the string empty; otherwise one extra byte holds the
    // terminator.
    int n = (int)SendMessage(CB_GETLBTEXTLEN, nIndex);
    if (n < 0) { rString.Empty(); return; }
    SendMessage(CB_GETLBTEXT, nIndex, (LPARAM)rString.GetBufferSetLength(n + 1));
    rString.ReleaseBuffer();
}
