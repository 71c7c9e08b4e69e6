/*
 * This page asks for confirmation and then tells the wizard to initialise the database. It does
 * this by posting WM_DATABASE_INIT_DONE to m_hWizard.
 */
#include "DatabaseInitPage.h"
#include "WizardMessages.h"

BEGIN_MESSAGE_MAP(CDatabaseInitPage, CDialog)
    ON_BN_CLICKED(IDC_CREATE_DATA, OnCreateBaseData)
END_MESSAGE_MAP()

CDatabaseInitPage::CDatabaseInitPage(CWnd* pParent) : CDialog(IDD, pParent), m_hWizard(NULL) {}

void CDatabaseInitPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_CREATE_DATA, m_btnCreate);
}

void CDatabaseInitPage::OnCreateBaseData()
{
    if (MessageBox("※创建数据库表和程序※\r\n如果数据库表和程序已经存在\r\n此过程将清楚全部内容\r\n请确认！", "确认执行",
                   MB_OKCANCEL) != IDOK)
        return;
    // The button stays disabled until the wizard's handler for the posted message enables it
    // again. m_hWizard must be set before any click.
    m_btnCreate.EnableWindow(FALSE);
    ::PostMessageA(m_hWizard, WM_DATABASE_INIT_DONE, 0, 0);
}
