// The data-source step's page: login, password, database port and data-source name.
#ifndef SERVERCONFIG_DATASOURCEPAGE_H
#define SERVERCONFIG_DATASOURCEPAGE_H

#include "afxwin.h"
#include "dorvane_resource.h"

// Its controls are exchanged with these public members, which the wizard fills before showing the
// page and reads back on apply.
class CDataSourcePage : public CDialog
{
public:
    enum { IDD = IDD_PAGE_DATASOURCE };
    explicit CDataSourcePage(CWnd* pParent = NULL);
    virtual ~CDataSourcePage() {}

    // The combo box holds the system data sources listed once at OnInitDialog. m_strDsn takes its
    // text.
    CComboBox m_comboDsn;
    CString m_strLogin;
    CString m_strPassword;
    CString m_strDsn;
    // The port is taken as typed. On apply, a value outside 1024 to 65535 becomes 1433.
    UINT m_nSQLPort;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual BOOL OnInitDialog();

    DECLARE_MESSAGE_MAP()
};

#endif
