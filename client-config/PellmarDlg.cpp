#include "PellmarDlg.h"
#include "AboutDlg.h"
#include "ClientSettingsText.h"
#include "DiagnoseDlg.h"
#include "DialogChrome.h"
#include "IPAddrCtl.h"

namespace {

const int kAttributeBufferSize = 256;
const DWORD kLowestSQLPort = 1433;

// Registers the system data source `tavro` for the server; the installer's result.
BOOL ConfigureDataSource(LPCSTR pszServerIP, DWORD nSQLPort)
{
    char attributes[kAttributeBufferSize];
    if (!BuildClientAttributeList(pszServerIP, nSQLPort, attributes, sizeof(attributes)))
        return FALSE;
    return SQLConfigDataSource(NULL, ODBC_ADD_SYS_DSN, "SQL Server", attributes);
}

} // namespace

CPellmarDlg::CPellmarDlg(CWnd* pParent)
    : CDialog(IDD, pParent), m_pIPCtrl(NULL), m_strServerIP("0.0.0.0"), m_nServerPort(30015), m_nSQLPort(1433)
{
    m_ip[0] = m_ip[1] = m_ip[2] = m_ip[3] = 0;
    m_hIcon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
}

void CPellmarDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    if (m_pIPCtrl == NULL)
        m_pIPCtrl = GetDlgItem(IDC_IPADDR);
    DDX_Text(pDX, IDC_SERVERPORT, m_nServerPort);
    DDV_MinMaxDWord(pDX, m_nServerPort, 1025, 64000);
    DDX_Text(pDX, IDC_WCID, m_strWcid);
    DDV_MaxChars(pDX, m_strWcid, 30);
    DDX_Text(pDX, IDC_HOST, m_strHost);
    DDV_MaxChars(pDX, m_strHost, 63);
    DDX_Text(pDX, IDC_SQLPORT, m_nSQLPort);
    DDV_MinMaxDWord(pDX, m_nSQLPort, 1433, 65535);
    DDX_IPAddr(pDX, IDC_IPADDR, m_ip);
}

BEGIN_MESSAGE_MAP(CPellmarDlg, CDialog)
    ON_WM_SYSCOMMAND()
    ON_WM_PAINT()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_DIAGNOSE, OnDiagnose)
END_MESSAGE_MAP()

BOOL CPellmarDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    AppendAboutMenuItem(this, IDM_ABOUTBOX, IDS_ABOUTBOX);
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    if (!LoadSettings())
        return TRUE;
    SplitAddressText(m_strServerIP, m_ip);
    UpdateData(FALSE);
    return TRUE;
}

void CPellmarDlg::OnOK()
{
    // A refused field has shown its prompt; the settings are set all the same
    // with what the exchange read.
    UpdateData(TRUE);
    m_strServerIP = static_cast<CIPAddrCtl*>(m_pIPCtrl)->GetAddressText();
    if (m_nSQLPort < kLowestSQLPort)
        m_nSQLPort = kLowestSQLPort;
    // Without the data source the courier program cannot reach its database:
    // the settings are stored all the same, but the set is not reported done.
    BOOL dataSourceSet = ConfigureDataSource(m_strServerIP, m_nSQLPort);
    BOOL fileWritten = FALSE;
    BOOL registryWritten = SaveSettings(&fileWritten);
    if (!dataSourceSet)
        MessageBox("数据源设置失败，设置未完成。", NULL, MB_OK);
    if (!fileWritten) {
        CString text;
        text.Format("无法写入设置文件：\r\n%s\r\n设置未完成。", (LPCSTR)SettingsFilePath());
        MessageBox(text, NULL, MB_OK);
    }
    if (!registryWritten)
        MessageBox("注册表打开错误，设置未完成。", NULL, MB_OK);
    else if (fileWritten && dataSourceSet)
        MessageBox("服务器数据设置成功！", NULL, MB_OK);
}

void CPellmarDlg::OnDiagnose()
{
    UpdateData(TRUE);
    CDiagnoseDlg dlg;
    // What the user sees is what gets tested: the address now in the control.
    dlg.m_strServer.Format("%u.%u.%u.%u", m_ip[0], m_ip[1], m_ip[2], m_ip[3]);
    dlg.m_nDbPort = m_nSQLPort;
    dlg.DoModal();
}

void CPellmarDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if (IsAboutCommand(nID, IDM_ABOUTBOX)) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
    } else {
        CDialog::OnSysCommand(nID, lParam);
    }
}

void CPellmarDlg::OnPaint()
{
    if (IsIconic())
        PaintIconicWindow(this, m_hIcon);
    else
        CDialog::OnPaint();
}

HCURSOR CPellmarDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_hIcon;
}
