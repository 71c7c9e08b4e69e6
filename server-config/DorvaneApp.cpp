#include "DorvaneApp.h"
#include "DorvaneDlg.h"

BEGIN_MESSAGE_MAP(CDorvaneApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CDorvaneApp::CDorvaneApp() {}

CDorvaneApp theApp;

BOOL CDorvaneApp::InitInstance()
{
    AfxEnableControlContainer();
    Enable3dControlsStatic();

    CDorvaneDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();

    // The wizard has closed: no message loop follows.
    return FALSE;
}
