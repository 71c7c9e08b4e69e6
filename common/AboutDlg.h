// The about box that the system menu's about entry opens. Each program has its
// own template under the same id.
#ifndef COMMON_ABOUTDLG_H
#define COMMON_ABOUTDLG_H

#include "afxwin.h"

class CAboutDlg : public CDialog
{
public:
    enum { IDD = 100 };     // IDD_ABOUTBOX
    CAboutDlg();
    virtual ~CAboutDlg() {}

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MESSAGE_MAP()
};

#endif
