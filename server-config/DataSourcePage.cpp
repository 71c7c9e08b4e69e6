#include "DataSourcePage.h"

BEGIN_MESSAGE_MAP(CDataSourcePage, CDialog)
END_MESSAGE_MAP()

CDataSourcePage::CDataSourcePage(CWnd* pParent) : CDialog(IDD, pParent), m_strLogin("sa"), m_nSQLPort(1433) {}

void CDataSourcePage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_DSN, m_comboDsn);
}

BOOL CDataSourcePage::OnInitDialog()
{
    CDialog::OnInitDialog();
    return TRUE;
}
