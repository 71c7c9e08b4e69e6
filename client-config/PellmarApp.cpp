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
    // The string class upper-cases ASCII letters only, by characters of the
    // ANSI code page: the trail byte of a Chinese character may look like a
    // lower-case letter, and the upper-case form of some double-byte letters
    // (ń, ň, ɑ, ɡ) has no double-byte form, so converting them would change
    // the folder. The path keeps its length and names the same folder. The
    // last backslash is found by characters too: a trail byte can be 0x5C.
    CString path(m_szAppPath);
    path.MakeUpper();
    ::lstrcpynA(m_szAppPath, path.Left(path.ReverseFind('\\') + 1), MAX_PATH);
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
