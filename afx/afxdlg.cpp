#include "afxdlg.h"
#include "afxapp.h"

#include <cstring>

// ---------------------------------------------------------------------------
// Data exchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(NULL),
      m_bEditLastControl(FALSE)
{
}

HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND h = PrepareCtrl(nIDC);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail()
{
    if (!m_bSaveAndValidate) {
        // Filling the controls cannot be refused; nothing to point at.
        AfxThrowUserException();
    }
    if (m_hWndLastControl != NULL) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessageA(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd != NULL)
        return;
    HWND h = pDX->PrepareCtrl(nIDC);
    if (h == NULL)
        return;
    // A control whose window class attached its own object is taken as it is.
    if (CWnd::FromHandlePermanent(h) == NULL)
        rControl.SubclassWindow(h);
}

// ---------------------------------------------------------------------------
// CDialog

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : m_nIDHelp(0), m_pParentWnd(NULL), m_bCentreIfUnmoved(FALSE) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd), m_bCentreIfUnmoved(FALSE)
{
}

CDialog::~CDialog()
{
    if (m_hWnd != NULL && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this) {
        HWND h = m_hWnd;
        UnsubclassWindow();
        ::DestroyWindow(h);
    }
}

namespace {

// The window style that the dialog template nIDTemplate gives; 0 when there
// is no such template.
DWORD DialogTemplateStyle(HINSTANCE hInst, UINT nIDTemplate)
{
    HRSRC hRes = ::FindResourceA(hInst, MAKEINTRESOURCEA(nIDTemplate), RT_DIALOG);
    if (hRes == NULL || ::SizeofResource(hInst, hRes) < 16)
        return 0;
    HGLOBAL hData = ::LoadResource(hInst, hRes);
    const BYTE* p = hData ? static_cast<const BYTE*>(::LockResource(hData)) : NULL;
    if (p == NULL)
        return 0;
    WORD version, signature;
    std::memcpy(&version, p, sizeof(version));
    std::memcpy(&signature, p + 2, sizeof(signature));
    // The extended form starts with its version 1 and the signature 0xFFFF,
    // then the help id and the extended style; the plain form starts with
    // the style.
    size_t styleOffset = (version == 1 && signature == 0xFFFF) ? 12 : 0;
    DWORD style;
    std::memcpy(&style, p + styleOffset, sizeof(style));
    return style;
}

// Centres the dialog over its owner's window, or over the work area when it
// has no owner or its owner is minimised or hidden (a minimised window sits
// far off the screen), and keeps it inside the work area of that monitor.
void CentreOverOwner(HWND hDlg)
{
    HWND hOwner = ::GetWindow(hDlg, GW_OWNER);
    MONITORINFO monitor;
    monitor.cbSize = sizeof(monitor);
    if (!::GetMonitorInfoA(::MonitorFromWindow(hOwner ? hOwner : hDlg, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT area = monitor.rcWork;
    RECT around = area;
    if (hOwner != NULL && ::IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        ::GetWindowRect(hOwner, &around);
    RECT dlg;
    ::GetWindowRect(hDlg, &dlg);
    int cx = dlg.right - dlg.left;
    int cy = dlg.bottom - dlg.top;
    int x = around.left + (around.right - around.left - cx) / 2;
    int y = around.top + (around.bottom - around.top - cy) / 2;
    // Right and bottom edges first: a dialog larger than the area keeps its
    // caption and left edge on screen.
    if (x + cx > area.right)
        x = area.right - cx;
    if (x < area.left)
        x = area.left;
    if (y + cy > area.bottom)
        y = area.bottom - cy;
    if (y < area.top)
        y = area.top;
    ::SetWindowPos(hDlg, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    if (message != WM_INITDIALOG)
        return FALSE;
    CDialog* pDlg = reinterpret_cast<CDialog*>(lParam);
    if (pDlg == NULL)
        return TRUE;
    // From here on the dialog's messages pass through the object's message map;
    // what the map does not take goes on to the dialog manager as before.
    pDlg->SubclassWindow(hWnd);
    RECT before;
    ::GetWindowRect(hWnd, &before);
    BOOL result = TRUE;
    try {
        result = pDlg->OnInitDialog();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    if (pDlg->m_bCentreIfUnmoved && ::IsWindow(hWnd)) {
        RECT after;
        ::GetWindowRect(hWnd, &after);
        HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
        // A window that its initialisation placed stays where it was put. The
        // modal run has disabled the owner by now; an owner that still takes
        // input is not one this dialog runs over.
        if (after.left == before.left && after.top == before.top && (hOwner == NULL || !::IsWindowEnabled(hOwner)))
            CentreOverOwner(hWnd);
    }
    return result;
}

INT_PTR CDialog::DoModal()
{
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    // Without a parent of its own, a modal dialog belongs to the program's main
    // window (when that is up), which stays disabled while it runs.
    CWinApp* app = AfxGetApp();
    if (hParent == NULL && app && app->m_pMainWnd && app->m_pMainWnd != this &&
        ::IsWindow(app->m_pMainWnd->m_hWnd))
        hParent = app->m_pMainWnd->m_hWnd;
    // A template that shows itself keeps the position it gives.
    m_bCentreIfUnmoved = (DialogTemplateStyle(AfxGetResourceHandle(), m_nIDHelp) & WS_VISIBLE) == 0;
    INT_PTR result = ::DialogBoxParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDHelp), hParent,
                                       AfxDlgProc, reinterpret_cast<LPARAM>(this));
    m_bCentreIfUnmoved = FALSE;
    AfxDeleteTempMap();
    return result;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDHelp = nIDTemplate;
    if (pParentWnd != NULL)
        m_pParentWnd = pParentWnd;
    HWND hParent = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    HWND h = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(nIDTemplate), hParent, AfxDlgProc,
                                  reinterpret_cast<LPARAM>(this));
    return h != NULL;
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}
