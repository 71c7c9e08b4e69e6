/*
 * Builds and drives the configuration wizard window. OnInitDialog sets defaults, lets LoadSettings
 * replace them, and creates the three pages as hidden children over the page frame. It then copies
 * the settings into the pages and shows step 2. ShowStep switches the pages, arrow buttons,
 * caption and apply label for steps 2 and 3. The database-init page reports back by posting
 * WM_DATABASE_INIT_DONE to this window.
 */
#include "DorvaneDlg.h"
#include "AboutDlg.h"
#include "DialogChrome.h"
#include "LocalDataSource.h"
#include "RegistryKey.h"
#include "WizardMessages.h"

#include <cstdlib>
#include <ctime>

namespace {

// Indexes into m_pszStepTitle.
enum { kTitleDataSource = 0, kTitleDatabaseInit = 1, kTitleUrl = 2 };

const DWORD kSystemServerPort = 30015;

} // namespace

CDorvaneDlg::CDorvaneDlg(CWnd* pParent) : CDialog(IDD, pParent)
{
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

void CDorvaneDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_APPLY, m_btnApply);
    DDX_Control(pDX, IDC_PAGE_FRAME, m_grpPage);
    DDX_Control(pDX, IDC_NEXT, m_btnNext);
    DDX_Control(pDX, IDC_PREV, m_btnPrev);
    DDX_Control(pDX, IDC_CAPTION, m_ctlCaption);
}

BEGIN_MESSAGE_MAP(CDorvaneDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_PREV, OnPrevStep)
    ON_BN_CLICKED(IDC_NEXT, OnNextStep)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_MESSAGE(WM_DATABASE_INIT_DONE, OnDatabaseInitDone)
END_MESSAGE_MAP()

BOOL CDorvaneDlg::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the control members used below, such as
    // m_grpPage and m_ctlCaption.
    CDialog::OnInitDialog();

    AppendAboutMenuItem(this, IDM_ABOUTBOX, IDS_ABOUTBOX);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The value scrambler draws on the C runtime's generator.
    srand((unsigned)time(NULL));

    m_strDsn = "tavro";
    m_strLogin = "sa";
    m_nSQLPort = 1433;
    m_strUrl = g_szDefaultExtensionUrl;
    m_strPassword.LoadString(IDS_DEFAULT_PASSWORD);
    // This runs after the defaults so that a stored value replaces its default. A missing or
    // unreadable value leaves the default in place.
    LoadSettings();

    m_pszStepTitle[kTitleDataSource] = "第二步：设置SQL数据源参数";
    m_pszStepTitle[kTitleDatabaseInit] = "第四步：建立数据源基本数据";
    m_pszStepTitle[kTitleUrl] = "第三步：设置本扩展程序的URL";

    CRect rcPage;
    m_grpPage.GetWindowRect(&rcPage);
    // Gets the frame's rectangle in the wizard's client coordinates, which CreatePage needs to lay
    // each page exactly over the frame.
    ScreenToClient(&rcPage);

    CreatePage(m_pageDataSource, IDD_PAGE_DATASOURCE, rcPage);
    // The page always offers the system's own data source, whatever name is stored.
    m_pageDataSource.m_strDsn = "tavro";
    m_pageDataSource.m_strLogin = m_strLogin;
    m_pageDataSource.m_strPassword = m_strPassword;
    m_pageDataSource.m_nSQLPort = m_nSQLPort;
    m_pageDataSource.ShowWindow(SW_HIDE);

    CreatePage(m_pageUrl, IDD_PAGE_URL, rcPage);
    m_pageUrl.m_strUrl = m_strUrl;
    m_pageUrl.ShowWindow(SW_HIDE);

    CreatePage(m_pageDatabaseInit, IDD_PAGE_DBINIT, rcPage);
    m_pageDatabaseInit.ShowWindow(SW_HIDE);
    // This must be set before any click, because the page posts its completion message to this
    // handle.
    m_pageDatabaseInit.m_hWizard = m_hWnd;

    // This comes after the page members are filled: step 2 calls UpdateData(FALSE), which shows
    // their values in the page's controls.
    ShowStep(2);

    ConfigureDataSource();

    CRegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", FALSE) != ERROR_SUCCESS)
        return FALSE;
    key.WriteString("ServerIP", m_strServerIP);
    key.WriteDword("ServerPort", kSystemServerPort);
    key.Close();
    return TRUE;
}

// Create builds the page from its template as a modeless child. SetWindowPos then moves and sizes
// it to rcPage without changing its z-order.
void CDorvaneDlg::CreatePage(CDialog& page, UINT nIDTemplate, const CRect& rcPage)
{
    page.Create(nIDTemplate, this);
    page.SetWindowPos(NULL, rcPage.left, rcPage.top, rcPage.Width(), rcPage.Height(), SWP_NOZORDER);
}

void CDorvaneDlg::ShowStep(int n)
{
    // Only steps 2 and 3 are handled, and any other number leaves the wizard unchanged. Step 2
    // disables both arrows, while step 3 enables only prev.
    switch (n) {
    case 2:
        m_pageDataSource.ShowWindow(SW_SHOW);
        m_pageDatabaseInit.ShowWindow(SW_HIDE);
        m_pageUrl.ShowWindow(SW_HIDE);
        // Pushes the page's members into its controls, so values set in code since the last
        // exchange become visible.
        m_pageDataSource.UpdateData(FALSE);
        m_nStep = 2;
        m_btnPrev.EnableWindow(FALSE);
        m_btnNext.EnableWindow(FALSE);
        m_ctlCaption.SetWindowText(m_pszStepTitle[kTitleDataSource]);
        m_btnApply.SetWindowText("设  置");
        break;
    case 3:
        m_pageDataSource.ShowWindow(SW_HIDE);
        m_pageDatabaseInit.ShowWindow(SW_SHOW);
        m_nStep = 3;
        m_btnPrev.EnableWindow(TRUE);
        m_btnNext.EnableWindow(FALSE);
        m_ctlCaption.SetWindowText(m_pszStepTitle[kTitleDatabaseInit]);
        m_btnApply.SetWindowText("完  成");
        break;
    default:
        break;
    }
}

void CDorvaneDlg::OnPrevStep()
{
    // From step 3 this returns to step 2. From step 2 it asks for step 1, which ShowStep ignores.
    ShowStep(m_nStep - 1);
}

void CDorvaneDlg::OnNextStep()
{
    ShowStep(m_nStep + 1);
}

// Reports completion of the database-init page's request and enables the create button that the
// page disabled before posting.
LRESULT CDorvaneDlg::OnDatabaseInitDone(WPARAM, LPARAM)
{
    MessageBox("Database init OK!", NULL, MB_OK);
    m_pageDatabaseInit.m_btnCreate.EnableWindow(TRUE);
    return 1;
}

void CDorvaneDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (IsAboutCommand(nID, IDM_ABOUTBOX)) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CDorvaneDlg::OnPaint()
{
    // When minimised, the window's icon is drawn by PaintIconicWindow. Otherwise the dialog paints
    // as usual.
    if (IsIconic())
        PaintIconicWindow(this, m_hIcon);
    else
        CDialog::OnPaint();
}

HCURSOR CDorvaneDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}
