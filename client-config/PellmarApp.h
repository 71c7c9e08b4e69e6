// The workstation program's application object: starts Windows Sockets and
// knows the program's folder, where the settings file lives.
#ifndef CLIENTCONFIG_PELLMARAPP_H
#define CLIENTCONFIG_PELLMARAPP_H

#include "afxwin.h"

class CPellmarApp : public CWinApp
{
public:
    CPellmarApp();
    virtual ~CPellmarApp() {}

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // The program's folder, upper-cased, with its trailing backslash; empty
    // when the module name cannot be read.
    char m_szAppPath[MAX_PATH];

    // Fills m_szAppPath from the module's file name.
    void RecordAppPath();

    DECLARE_MESSAGE_MAP()
};

extern CPellmarApp theApp;

#endif
