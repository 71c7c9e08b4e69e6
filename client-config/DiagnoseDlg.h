// The connection diagnosis: a modal dialog whose start button runs the checks
// on a worker thread and shows what they report in a log.
#ifndef PELLMAR_DIAGNOSEDLG_H
#define PELLMAR_DIAGNOSEDLG_H

#include "afxwin.h"
#include "afxmt.h"
#include "DiagnoseLog.h"
#include "pellmar_resource.h"

class CDiagnoseDlg : public CDialog
{
public:
    enum { IDD = IDD_DIAGNOSE };

    explicit CDiagnoseDlg(CWnd* pParent = NULL);
    virtual ~CDiagnoseDlg();

    CButton m_btnStart;
    CButton m_btnClose;
    CEdit m_editLog;
    CString m_strLog;
    CString m_strServer;    // dotted IPv4 address to test, set by the creator
    UINT m_nDbPort;         // database port to test, set by the creator

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    void OnStart();
    LRESULT OnDiagnoseLog(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // Lets go of the latest run: its later texts are refused, queued ones freed.
    void CloseRun();

    CDiagnoseRun* m_pRun;   // the latest run started here, shared with its worker
};

// The worker of one run. pParam is the run (CDiagnoseRun*), whose reference
// the worker releases when it ends. 0 after a run to its end, (UINT)-1 after
// an early stop.
UINT DiagnoseThreadProc(LPVOID pParam);

// Guards each append to the log; used on the user-interface thread only.
extern CEvent g_evLog;
// The target of the latest run started.
extern CString g_strServer;
extern int g_nDbPort;

#endif
