/*
 * Implements the four-field IP address control, its window class and its dialog data exchange. A
 * window of class "IPAddr" gets a new CIPAddrCtl at WM_NCCREATE, subclassed to it. OnCreate then
 * adds the four CIPAddrEdit fields, OnSize lays them out with room for the dots, and the fields
 * pass navigation keys back through HandleKey. IPAM_GETADDRESS validates every field before
 * copying any byte out; IPAM_SETADDRESS writes all four. The DDX_IPAddr overloads wrap both
 * messages and fail the exchange on the first invalid field.
 */
#include "IPAddrCtl.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

const char kIPAddrClassName[] = "IPAddr";
const char kErrorCaption[] = "数据错误";
const UINT kIPAddrClassStyle = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;

} // namespace

// ---------------------------------------------------------------------------
// The window class

BOOL RegisterIPAddrClass()
{
    WNDCLASSA wc = {};
    wc.style = kIPAddrClassStyle;
    wc.lpfnWndProc = IPAddrWndProc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = NULL;
    wc.hIcon = NULL;
    wc.hCursor = ::LoadCursorA(NULL, (LPCSTR)IDC_IBEAM);
    // A system colour index plus one is how a class names that system colour as its background
    // brush.
    wc.hbrBackground = (HBRUSH)(INT_PTR)(COLOR_WINDOW + 1);
    wc.lpszMenuName = NULL;
    wc.lpszClassName = kIPAddrClassName;
    return ::RegisterClassA(&wc) != 0;
}

// Registered before main runs, so dialog templates can name the class.
BOOL g_bIPAddrClassRegistered = RegisterIPAddrClass();

LRESULT CALLBACK IPAddrWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        // A window of this class never runs without its object: no object,
        // no window.
        CIPAddrCtl* pCtl = new (std::nothrow) CIPAddrCtl;
        if (pCtl == NULL)
            return FALSE;
        // Once subclassed, later messages go through the object's message map, and OnNcDestroy
        // deletes the object.
        if (!pCtl->SubclassWindow(hWnd)) {
            delete pCtl;
            return FALSE;
        }
        return TRUE;
    }
    // Only messages that come before WM_NCCREATE, or reach this procedure without a subclassed
    // object, get default handling here.
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// CIPAddrCtl

IMPLEMENT_DYNCREATE(CIPAddrCtl, CWnd)

BEGIN_MESSAGE_MAP(CIPAddrCtl, CWnd)
    ON_WM_CREATE()
    ON_WM_NCDESTROY()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_PAINT()
    ON_WM_ENABLE()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(WM_SETFONT, OnSetFont)
    ON_MESSAGE(IPAM_GETADDRESS, OnGetAddress)
    ON_MESSAGE(IPAM_SETADDRESS, OnSetAddress)
    ON_MESSAGE(IPAM_SETREADONLY, OnSetReadOnly)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CIPAddrCtl::CIPAddrCtl() : m_bEnabled(TRUE), m_bReadOnly(FALSE), m_bNoValidate(FALSE)
{
    // Zero rectangles until the first WM_SIZE places the fields and dots.
    std::memset(m_rcEdit, 0, sizeof(m_rcEdit));
    std::memset(m_rcDot, 0, sizeof(m_rcDot));
}

CIPAddrCtl::~CIPAddrCtl()
{
}

BOOL CIPAddrCtl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID, DWORD dwExStyle)
{
    // A framework class with the same class style and I-beam cursor; it has no WM_NCCREATE hook,
    // so CreateEx attaches this object instead of making a new one.
    LPCSTR lpszClass = AfxRegisterWndClass(kIPAddrClassStyle, ::LoadCursorA(NULL, (LPCSTR)IDC_IBEAM));
    return CreateEx(dwExStyle, lpszClass, NULL, dwStyle, rect, pParentWnd, nID, NULL);
}

int CIPAddrCtl::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Read once here; a later style change does not change the check.
    m_bNoValidate = (lpCreateStruct->style & IPAS_NOVALIDATE) ? TRUE : FALSE;
    ModifyStyleEx(0, WS_EX_CLIENTEDGE | WS_EX_NOPARENTNOTIFY, 0);
    // Multi-line: inside a dialog such an edit asks for all keys, so Tab and
    // Enter reach the field. The fields get their places at the first WM_SIZE.
    const CRect rcNone(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        // The ids 1..4 are what HandleKey reads back as a field's position, and the
        // three-character limit is what makes a field count as full.
        m_edit[i].Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER, rcNone, this, i + 1);
        m_edit[i].LimitText(3);
        m_edit[i].SetParentCtrl(this);
    }
    return 0;
}

void CIPAddrCtl::OnNcDestroy()
{
    // Base processing first, since it detaches the window from this object; nothing may use the
    // object after the delete.
    CWnd::OnNcDestroy();
    // The window owns this object.
    delete this;
}

void CIPAddrCtl::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);

    SIZE dot = { 0, 0 };
    // Measured with the DC's default font, the same one OnPaint draws the dots with.
    HDC hdc = ::GetDC(m_hWnd);
    ::GetTextExtentPoint32A(hdc, ".", 1, &dot);
    ::ReleaseDC(m_hWnd, hdc);
    const int d = dot.cx;

    CRect rc;
    GetClientRect(&rc);
    const int h = rc.bottom - rc.top;
    // Three dot widths are taken out and the rest is split in four, e.g. width 130 and dot 4 give
    // w = 29, fields at x = 0, 33, 66, 99 and dots at 29, 62, 95, with 2 pixels left over.
    const int w = (rc.right - rc.left - 3 * d) / 4;
    // Each field starts this many pixels down and keeps the height below that.
    const int e = ::GetSystemMetrics(SM_CYEDGE);

    for (int i = 0; i < 4; ++i) {
        const int x = i * (w + d);
        ::SetRect(&m_rcEdit[i], x, e, x + w, h);
        m_edit[i].MoveWindow(x, e, w, h - e, TRUE);
    }
    for (int j = 0; j < 3; ++j) {
        const int x = w + j * (w + d);
        ::SetRect(&m_rcDot[j], x, 0, x + d, h);
    }
}

void CIPAddrCtl::OnSetFocus(CWnd* pOldWnd)
{
    CWnd::OnSetFocus(pOldWnd);
    // Focus given to the control passes straight to the first field, with its text selected.
    SelectField(m_edit[0]);
}

BOOL CIPAddrCtl::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    // Disabled or read-only shows the button face colour; OnEnable and OnSetReadOnly invalidate so
    // this runs again.
    int color = (m_bEnabled && !m_bReadOnly) ? COLOR_WINDOW : COLOR_BTNFACE;
    ::FillRect(pDC->m_hDC, &rc, (HBRUSH)(INT_PTR)(color + 1));
    return TRUE;
}

void CIPAddrCtl::OnPaint()
{
    CPaintDC dc(this);
    // Transparent, so the dots lie on the background that OnEraseBkgnd filled.
    int oldMode = dc.SetBkMode(TRANSPARENT);
    COLORREF oldColor = dc.SetTextColor(::GetSysColor(m_bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    for (int j = 0; j < 3; ++j) {
        // A copy, since DrawTextA takes a writable rectangle.
        RECT rc = m_rcDot[j];
        ::DrawTextA(dc.m_hDC, ".", 1, &rc, DT_SINGLELINE | DT_BOTTOM | DT_CENTER);
    }
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

void CIPAddrCtl::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    BOOL bNow = bEnable ? TRUE : FALSE;
    // The fields are switched only on a real change, but the repaint happens either way.
    if (bNow != m_bEnabled) {
        m_bEnabled = bNow;
        for (int i = 0; i < 4; ++i)
            m_edit[i].EnableWindow(bNow);
    }
    Invalidate(TRUE);
}

void CIPAddrCtl::OnClose()
{
    // A multi-line field inside a dialog answers Escape by posting WM_CLOSE to
    // its parent, this control; the default processing would destroy the
    // control and leave the dialog without it. A child control stays.
}

LRESULT CIPAddrCtl::OnSetFont(WPARAM wParam, LPARAM lParam)
{
    // The dots keep the default font; only the fields show the given one.
    for (int i = 0; i < 4; ++i)
        m_edit[i].SendMessage(WM_SETFONT, wParam, lParam);
    return 0;
}

LRESULT CIPAddrCtl::OnSetReadOnly(WPARAM wParam, LPARAM lParam)
{
    (void)lParam;
    // Any non-zero wParam counts as read-only, and the same wParam goes to each field.
    m_bReadOnly = (BOOL)wParam;
    for (int i = 0; i < 4; ++i)
        m_edit[i].SendMessage(EM_SETREADONLY, wParam);
    Invalidate(TRUE);
    return 1;
}

LRESULT CIPAddrCtl::OnSetAddress(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    // The four bytes are read first field first; an IPA_ADDR also works here, since nAddr is its
    // first member.
    const BYTE* pAddr = reinterpret_cast<const BYTE*>(lParam);
    // No bytes, nothing to show: answered as IPAM_GETADDRESS answers no record.
    if (pAddr == NULL)
        return 0;
    for (int i = 0; i < 4; ++i) {
        CString text;
        // Decimal without padding, e.g. 7 shows as "7".
        text.Format("%u", (unsigned)pAddr[i]);
        m_edit[i].SetWindowText(text);
    }
    return 1;
}

LRESULT CIPAddrCtl::OnGetAddress(WPARAM wParam, LPARAM lParam)
{
    IPA_ADDR* pAddr = reinterpret_cast<IPA_ADDR*>(lParam);
    if (pAddr == NULL)
        return 0;
    std::memset(pAddr->nAddr, 0, sizeof(pAddr->nAddr));
    pAddr->nInvalidField = 0;

    int values[4];
    for (int i = 0; i < 4; ++i) {
        if (ParseField(&m_edit[i], &values[i]))
            continue;
        // Only the first invalid field is reported; nothing is copied out.
        pAddr->nInvalidField = i + 1;
        if (wParam != 0) {
            CString text;
            // An empty field was given -1 by ParseField, which picks the missing-value message.
            if (values[i] < 0)
                text = "Missing value in IP address";
            else
                text.Format("%d 不合法！输入 0-255。", values[i]);
            MessageBox(text, kErrorCaption, MB_ICONEXCLAMATION | MB_OK);
        }
        // Focus and selection go to the bad field whether or not a box was shown.
        SelectField(m_edit[i]);
        return 0;
    }
    // Reached only when all four fields passed.
    for (int i = 0; i < 4; ++i)
        pAddr->nAddr[i] = static_cast<BYTE>(values[i]);
    return 1;
}

BOOL CIPAddrCtl::ParseField(CIPAddrEdit* pField, int* pValue)
{
    CString text;
    pField->GetWindowText(text);
    if (text.IsEmpty()) {
        *pValue = -1;
        return FALSE;
    }
    *pValue = std::atoi(text);
    return *pValue >= 0 && *pValue <= 255;
}

CIPAddrEdit* CIPAddrCtl::GetField(int nIndex)
{
    // 1-based to match IPA_ADDR::nInvalidField, so 0 (all valid) gives NULL.
    if (nIndex < 1 || nIndex > 4)
        return NULL;
    return &m_edit[nIndex - 1];
}

CString CIPAddrCtl::GetAddressText()
{
    IPA_ADDR addr;
    SendMessage(IPAM_GETADDRESS, 1, reinterpret_cast<LPARAM>(&addr));
    CString text;
    text.Format("%d.%d.%d.%d", addr.nAddr[0], addr.nAddr[1], addr.nAddr[2], addr.nAddr[3]);
    return text;
}

void CIPAddrCtl::SelectField(CIPAddrEdit& field)
{
    field.SetFocus();
    field.SetSel(0, -1);    // also scrolls the caret into view
}

void CIPAddrCtl::HandleKey(UINT nChar, UINT nRepCnt, UINT nFlags, CIPAddrEdit* pEdit)
{
    (void)nRepCnt;
    (void)nFlags;
    // With these ids, m_edit[i] is the field to the right and m_edit[i - 2] the one to the left.
    const int i = pEdit->GetDlgCtrlID();   // 1..4
    HWND hDlg = ::GetParent(m_hWnd);

    switch (nChar) {
    case '\t': {
        // Tab leaves the whole control, as from any dialog item.
        BOOL bPrevious = ::GetKeyState(VK_SHIFT) < 0;
        // Starting from the control's own window, the next tab item lies outside the control, not
        // in another field.
        HWND hNext = ::GetNextDlgTabItem(hDlg, m_hWnd, bPrevious);
        if (hNext != NULL)
            ::SetFocus(hNext);
        break;
    }
    case '\r': {
        // DM_GETDEFID puts DC_HASDEFID in the high word when the dialog has a default button;
        // Enter then acts as a click on it.
        LRESULT defId = ::SendMessageA(hDlg, DM_GETDEFID, 0, 0);
        if (HIWORD(defId) == DC_HASDEFID) {
            HWND hButton = ::GetDlgItem(hDlg, LOWORD(defId));
            if (hButton != NULL)
                ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(LOWORD(defId), 0), (LPARAM)hButton);
        }
        break;
    }
    case ' ':
    case '.':
        // The last field has no next field, so the key is dropped there.
        if (i >= 1 && i < 4)
            SelectField(m_edit[i]);
        break;
    case VK_RIGHT:
        if (i >= 1 && i < 4)
            m_edit[i].SetFocus();
        break;
    case VK_LEFT:
        // The first field has no field to its left, so the key is dropped there.
        if (i > 1 && i <= 4)
            m_edit[i - 2].SetFocus();
        break;
    case kIPAddrFieldFull: {
        // With IPAS_NOVALIDATE a full field moves on unchecked.
        if (!m_bNoValidate) {
            CString text;
            pEdit->GetWindowText(text);
            int value = std::atoi(text);
            // Three digits allow up to 999, e.g. "300" brings the box and keeps the focus in this
            // field.
            if (value < 0 || value > 255) {
                CString prompt;
                prompt.Format("%d 不合法！0-255.", value);
                MessageBox(prompt, kErrorCaption, MB_ICONEXCLAMATION | MB_OK);
                SelectField(*pEdit);
                break;
            }
        }
        // A full, valid field moves on as "." does.
        if (i >= 1 && i < 4)
            SelectField(m_edit[i]);
        break;
    }
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Dialog data exchange

namespace {

CIPAddrCtl* PrepareIPAddrCtl(CDataExchange* pDX, int nIDC)
{
    // The class "IPAddr" attached the control's object when its window was made.
    return static_cast<CIPAddrCtl*>(CWnd::FromHandle(pDX->PrepareCtrl(nIDC)));
}

// Reads the control; on an invalid field (already reported and focused) the
// exchange fails on that field.
void SaveAddress(CDataExchange* pDX, CIPAddrCtl* pCtl, IPA_ADDR* pAddr)
{
    // With wParam 1 the control itself shows the error box and focuses the bad field.
    if (pCtl->SendMessage(IPAM_GETADDRESS, 1, reinterpret_cast<LPARAM>(pAddr)))
        return;
    CIPAddrEdit* pField = pCtl->GetField(pAddr->nInvalidField);
    // Marking the bad field as an edit makes Fail put the focus and a full selection there rather
    // than on the whole control.
    pDX->m_hWndLastControl = pField ? pField->m_hWnd : NULL;
    pDX->m_bEditLastControl = TRUE;
    // Fail throws, so the caller's copy after SaveAddress runs only on success.
    pDX->Fail();
}

void LoadAddress(CIPAddrCtl* pCtl, const BYTE* pBytes)
{
    IPA_ADDR addr;
    // pBytes must hold four bytes, first field first.
    std::memcpy(addr.nAddr, pBytes, sizeof(addr.nAddr));
    addr.nInvalidField = 0;
    pCtl->SendMessage(IPAM_SETADDRESS, 0, reinterpret_cast<LPARAM>(&addr));
}

} // namespace

void DDX_IPAddr(CDataExchange* pDX, int nIDC, BYTE* pAddr)
{
    CIPAddrCtl* pCtl = PrepareIPAddrCtl(pDX, nIDC);
    if (pDX->m_bSaveAndValidate) {
        IPA_ADDR addr;
        SaveAddress(pDX, pCtl, &addr);
        std::memcpy(pAddr, addr.nAddr, sizeof(addr.nAddr));
    } else {
        LoadAddress(pCtl, pAddr);
    }
}

void DDX_IPAddr(CDataExchange* pDX, int nIDC, CString& strAddr)
{
    CIPAddrCtl* pCtl = PrepareIPAddrCtl(pDX, nIDC);
    if (pDX->m_bSaveAndValidate) {
        IPA_ADDR addr;
        SaveAddress(pDX, pCtl, &addr);
        strAddr.Format("%d.%d.%d.%d", addr.nAddr[0], addr.nAddr[1], addr.nAddr[2], addr.nAddr[3]);
        return;
    }
    // Up to three parts before a '.', the rest is the fourth; missing parts are 0.
    BYTE bytes[4] = { 0, 0, 0, 0 };
    CString rest = strAddr;
    for (int i = 0; i < 3; ++i) {
        // A missing dot skips that part, e.g. "10.1.2" gives bytes[0] = 10 and bytes[1] = 1,
        // leaves bytes[2] at 0 and puts 2 in bytes[3], which shows 10.1.0.2.
        int dot = rest.Find('.');
        if (dot < 0)
            continue;
        bytes[i] = static_cast<BYTE>(std::atoi(rest.Left(dot)));
        rest = rest.Mid(dot + 1);
    }
    bytes[3] = static_cast<BYTE>(std::atoi(rest));
    LoadAddress(pCtl, bytes);
}
