// The URL of the system's web extension module.
#ifndef SERVERCONFIG_EXTENSIONURLPAGE_H
#define SERVERCONFIG_EXTENSIONURLPAGE_H

#include "afxwin.h"
#include "dorvane_resource.h"

// The URL the wizard and its page start with.
extern const char g_szDefaultExtensionUrl[];

class CExtensionUrlPage : public CDialog
{
public:
    enum { IDD = IDD_PAGE_URL };
    explicit CExtensionUrlPage(CWnd* pParent = NULL);
    virtual ~CExtensionUrlPage() {}

    CString m_strUrl;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);

    DECLARE_MESSAGE_MAP()
};

#endif
