#include "DataSourcePage.h"
#include "OdbcEnvironment.h"

BEGIN_MESSAGE_MAP(CDataSourcePage, CDialog)
END_MESSAGE_MAP()

CDataSourcePage::CDataSourcePage(CWnd* pParent) : CDialog(IDD, pParent), m_strLogin("sa"), m_nSQLPort(1433) {}

void CDataSourcePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DSN, m_comboDsn);
    DDX_Text(pDX, IDC_LOGIN, m_strLogin);
    DDX_Text(pDX, IDC_PASSWORD, m_strPassword);
    DDX_CBString(pDX, IDC_DSN, m_strDsn);
    // The port's bounds are checked when the step is applied, not here.
    DDX_Text(pDX, IDC_SQLPORT, m_nSQLPort);
}

BOOL CDataSourcePage::OnInitDialog()
{
    CDialog::OnInitDialog();

    // The machine's system data sources as they are now; the list is not
    // refreshed later. No environment or no data source: an empty list.
    COdbcEnvironment environment;
    CStringArray names;
    environment.ListDataSources(names, COdbcEnvironment::kSystemDataSources);
    for (int i = 0; i < names.GetSize(); ++i)
        m_comboDsn.AddString(names[i]);
    return TRUE;
}
