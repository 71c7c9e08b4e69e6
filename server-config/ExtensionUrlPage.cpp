/*
 * Defines the default extension URL and a page whose single edit control exchanges its text with
 * m_strUrl. m_strUrl starts as that default.
 */
#include "ExtensionUrlPage.h"

const char g_szDefaultExtensionUrl[] = "http://www.example.com/cgi-bin/Hubra.dll?";

BEGIN_MESSAGE_MAP(CExtensionUrlPage, CDialog)
END_MESSAGE_MAP()

CExtensionUrlPage::CExtensionUrlPage(CWnd* pParent) : CDialog(IDD, pParent), m_strUrl(g_szDefaultExtensionUrl) {}

void CExtensionUrlPage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_URL, m_strUrl);
}
