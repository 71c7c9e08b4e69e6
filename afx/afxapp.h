// The application object, the program's entry and the framework's message boxes.
#ifndef AFX_AFXAPP_H
#define AFX_AFXAPP_H

#include "afxwnd.h"

class CWinApp : public CCmdTarget
{
public:
    // pszAppName NULL: the application name is the program file's base name.
    explicit CWinApp(LPCSTR pszAppName = NULL);
    virtual ~CWinApp();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs the application's message loop (only when InitInstance returned TRUE).
    virtual int Run();

    // OLE-less look-and-feel switch of old systems; nothing to do on current ones.
    BOOL Enable3dControlsStatic() { return TRUE; }
    void OnHelp() {}

    HINSTANCE m_hInstance;
    LPCSTR m_pszAppName;
    // The main window; cleared when its window or its object is destroyed.
    CWnd* m_pMainWnd;

    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    friend LPCSTR AfxGetAppName();
};

CWinApp* AfxGetApp();
LPCSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();

// The program hosts no OLE controls, so containment needs no set-up.
inline void AfxEnableControlContainer() {}

// Message box owned by the application's main window, captioned with the
// application's name.
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);

// The framework's entry, called from WinMain.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);

#define ID_HELP 0xE146

#endif
