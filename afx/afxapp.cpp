/*
 * Keeps one process-wide pointer to the application object, which AfxWinMain uses to run the
 * program. AfxWinMain stores the instance handle, settles the application name, then calls
 * InitInstance: on FALSE it returns ExitInstance, otherwise Run, whose message loop ends with
 * ExitInstance. The name falls back to the program file's base name and is cached inside the
 * object. Message boxes take that name as caption and the main window's last active popup as
 * owner.
 */
#include "afxapp.h"

namespace {
// Each CWinApp constructor sets this, so the last one constructed wins; only the destructor of the
// object it points to clears it.
CWinApp* g_pApp = NULL;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
    ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CWinApp::CWinApp(LPCSTR pszAppName)
    : m_hInstance(::GetModuleHandleA(NULL)), m_pszAppName(pszAppName), m_pMainWnd(NULL)
{
    g_pApp = this;
}

CWinApp::~CWinApp()
{
    if (g_pApp == this)
        g_pApp = NULL;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::ExitInstance() { return 0; }

int CWinApp::Run()
{
    MSG msg;
    // GetMessageA returns 0 for WM_QUIT and -1 on error, and either one ends the loop.
    while (::GetMessageA(&msg, NULL, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return ExitInstance();
}

CWinApp* AfxGetApp() { return g_pApp; }

LPCSTR AfxGetAppName()
{
    CWinApp* app = g_pApp;
    if (app == NULL)
        return "";
    // Worked once, then cached. Example: "C:\Tools\report.exe" gives "report.exe" after the last
    // backslash, then "report" before the last dot.
    if (app->m_pszAppName == NULL) {
        // The program file's base name, without folder and extension.
        char path[MAX_PATH] = "";
        ::GetModuleFileNameA(app->m_hInstance, path, MAX_PATH - 1);
        CString name(path);
        int slash = name.ReverseFind('\\');
        if (slash >= 0)
            name = name.Mid(slash + 1);
        int dot = name.ReverseFind('.');
        if (dot >= 0)
            name = name.Left(dot);
        app->m_strAppName = name;
        // m_pszAppName now points into m_strAppName, so it stays valid while the object lives.
        app->m_pszAppName = app->m_strAppName;
    }
    return app->m_pszAppName;
}

HINSTANCE AfxGetInstanceHandle()
{
    return g_pApp ? g_pApp->m_hInstance : ::GetModuleHandleA(NULL);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT nIDHelp)
{
    (void)nIDHelp;
    HWND hOwner = NULL;
    // GetLastActivePopup lets a dialog that is open over the main window own the box, so the box
    // is not hidden beneath it.
    if (g_pApp && g_pApp->m_pMainWnd && ::IsWindow(g_pApp->m_pMainWnd->m_hWnd))
        hOwner = ::GetLastActivePopup(g_pApp->m_pMainWnd->m_hWnd);
    return ::MessageBoxA(hOwner, lpszText, AfxGetAppName(), nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp)
{
    CString text;
    text.LoadString(nIDPrompt);
    // With the default nIDHelp of (UINT)-1, the prompt's own ID is passed on as the help ID; the
    // text overload then ignores it.
    return AfxMessageBox(text, nType, nIDHelp == (UINT)-1 ? nIDPrompt : nIDHelp);
}

int AfxWinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int)
{
    CWinApp* app = AfxGetApp();
    if (app == NULL)
        return -1;
    app->m_hInstance = hInstance;
    // Called for its side effect: it caches the name from the module of the hInstance stored just
    // above.
    AfxGetAppName();
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}
