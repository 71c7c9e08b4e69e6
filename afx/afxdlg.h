// Dialogs and dialog data exchange.
#ifndef AFX_AFXDLG_H
#define AFX_AFXDLG_H

#include "afxwnd.h"

class CDialog;

// The context of one UpdateData: the direction and the control that the next
// validation failure puts the focus on.
class CDataExchange
{
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;   // TRUE: controls -> members
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;    // the control last prepared
    BOOL m_bEditLastControl;   // whether it is an edit (its text is selected on failure)

    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Puts the focus on the last prepared control and ends the exchange.
    [[noreturn]] void Fail();
};

// Attaches the dialog's control nIDC to rControl (once).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd
{
public:
    CDialog();
    CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    virtual ~CDialog();

    // Runs the dialog modally from its template; the result of EndDialog, or -1.
    // A template that starts hidden opens centred over the owner (over the work
    // area when there is none) unless OnInitDialog places the window itself.
    virtual INT_PTR DoModal();
    // Creates the dialog modeless (pages: as a child of pParentWnd).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    void EndDialog(int nResult) { ::EndDialog(m_hWnd, nResult); }

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
    // bSaveAndValidate TRUE: controls -> members, with validation; FALSE when a
    // validation failed (its prompt has been shown and its control has the focus).
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void NextDlgCtrl() const { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->m_hWnd, 1); }

    UINT m_nIDHelp;            // the template's id
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    friend INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM);

    // Set by DoModal for the length of the run: centre the window after its
    // initialisation when that did not move it.
    BOOL m_bCentreIfUnmoved;
};

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
