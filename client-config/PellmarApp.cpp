#include <winsock2.h>
#include "PellmarApp.h"
#include "PellmarDlg.h"

BEGIN_MESSAGE_MAP(CPellmarApp, CWinApp)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CPellmarApp::CPellmarApp()
{
    m_szAppPath[0] = '\0';
}

CPellmarApp theApp;

void CPellmarApp::RecordAppPath()
{
    DWORD len = ::GetModuleFileNameA(m_hInstance, m_szAppPath, MAX_PATH - 1);
    // A path the buffer cannot hold whole is not used: a cut name would point
    // at another folder.
    if (len == 0 || len >= MAX_PATH - 1) {
        m_szAppPath[0] = '\0';
        return;
    }
    m_szAppPath[len] = '\0';
    // Upper-cased by characters of the ANSI code page, not byte by byte: the
    // trail byte of a Chinese character may look like a lower-case letter.
    ::CharUpperBuffA(m_szAppPath, len);
    // The last backslash found by characters too: a trail byte can be 0x5C.
    char* slash = NULL;
    for (char* p = m_szAppPath; *p; p = ::CharNextA(p))
        if (*p == '\\')
            slash = p;
    if (slash)
        slash[1] = '\0';
    else
        m_szAppPath[0] = '\0';
}

BOOL CPellmarApp::InitInstance()
{
    AfxEnableControlContainer();

    WSADATA wsaData;
    if (WSAStartup(MAKEWORD(2, 2), &wsaData) != 0) {
        AfxMessageBox("网络初始化失败！", MB_OK);
        return FALSE;
    }
    RecordAppPath();
    Enable3dControlsStatic();

    CPellmarDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    return FALSE;
}

int CPellmarApp::ExitInstance()
{
    WSACleanup();
    return CWinApp::ExitInstance();
}
