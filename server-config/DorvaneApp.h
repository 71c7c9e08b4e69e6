// The server configuration program's application object.
#ifndef SERVERCONFIG_DORVANEAPP_H
#define SERVERCONFIG_DORVANEAPP_H

#include "afxwin.h"

class CDorvaneApp : public CWinApp
{
public:
    CDorvaneApp();
    virtual ~CDorvaneApp() {}

    virtual BOOL InitInstance();

    DECLARE_MESSAGE_MAP()
};

// The single application object. Its InitInstance runs the wizard modally and then returns FALSE.
extern CDorvaneApp theApp;

#endif
