// The apply button: at the data-source step it proves the login against the
// database, stores the settings and probes the database port; at the
// database-initialisation step it closes the wizard.
#include <winsock2.h>
#include "DorvaneDlg.h"
#include "ConnectionString.h"
#include "TableSet.h"

#include <mbstring.h>

#include <new>

// The system's marker table: its presence tells that the database holds the system.
CString g_strSysDictTable("SYS_DICT");

namespace {

const char kCaptionNotice[] = "提示：";
const char kCaptionPassword[] = "密码安全警示：";
const char kWeakPassword[] =
    "数据库密码不符合安全规则。\r\n━━━━━━━━━━━━━━━━━━━\r\n相对安全的密码必须：\r\n①长度不短于十三个字符\r\n"
    "②密码字符包含四种元素：\r\n  数字、小写字母、大写字母、标点符号\r\n━━━━━━━━━━━━━━━━━━━\r\n"
    "请重新设置数据库密码后再配置本系统！";
const char kCannotConnect[] = "数据源无法连接，未能设置。";
const char kProbeFailed[] = "数据源连接连接端口测试失败。";
const char kSysDictFound[] = "数据源连接数据设置成功。\r\n并通过读写测试。";
const char kSysDictMissing[] = "数据源连接数据已经设置。\r\n并通过连接测试。\r\n未能检测到本系统表及程序...";
// The settings key could not be opened for writing (no administrator rights).
const char kNotStored[] = "注册表打开错误，设置未完成。";
// Said when a value was too long to be kept in a scrambled block (a text of
// our own: the settings that fit were stored, this one was not).
const char kNotStoredFormat[] = "%s太长（超过64字节），未能保存。";

const UINT kLowestPort = 1024;
const UINT kHighestPort = 65535;
const UINT kDefaultPort = 1433;
const int kMinPasswordLength = 13;

} // namespace

void CDorvaneDlg::OnApply()
{
    if (m_nStep == 3) {
        ::PostMessageA(m_hWnd, WM_QUIT, 0, 0);
        return;
    }
    if (m_nStep != 2)
        return;

    // A field the page refuses has shown its own prompt; the step goes on
    // with what the exchange left in the page's members.
    m_pageDataSource.UpdateData(TRUE);

    m_strPassword = m_pageDataSource.m_strPassword;
    m_strPassword.TrimLeft();
    m_strPassword.TrimRight();
    if (!IsStrongPassword(m_strPassword)) {
        MessageBox(kWeakPassword, kCaptionPassword, MB_OK);
        return;
    }

    m_strDsn = m_pageDataSource.m_strDsn;
    m_strLogin = m_pageDataSource.m_strLogin;
    m_nSQLPort = m_pageDataSource.m_nSQLPort;
    if (m_nSQLPort < kLowestPort || m_nSQLPort > kHighestPort)
        m_nSQLPort = kDefaultPort;

    TestConnection();
    if (!m_bConnected) {
        MessageBox(kCannotConnect, kCaptionNotice, MB_OK);
        return;
    }

    UINT nSkipped = 0;
    // Without the stored settings the set-up is not done: say so and stop, so
    // that no box reports success; the user applies again once the key can be
    // written.
    if (!SaveSettings(2, &nSkipped)) {
        MessageBox(kNotStored, kCaptionNotice, MB_OK);
        return;
    }
    // Nothing may be lost silently: name each value that could not be kept.
    static const struct { UINT flag; const char* name; } kValues[] = {
        { kSkippedDsn, "数据源名称" },
        { kSkippedLogin, "帐号名称" },
        { kSkippedPassword, "帐号密码" },
    };
    for (const auto& value : kValues) {
        if (nSkipped & value.flag) {
            CString text;
            text.Format(kNotStoredFormat, value.name);
            MessageBox(text, kCaptionNotice, MB_OK);
        }
    }

    if (!ProbeLocalPort(m_nSQLPort))
        MessageBox(kProbeFailed, kCaptionNotice, MB_OK);
    MessageBox(m_bSysDictFound ? kSysDictFound : kSysDictMissing, kCaptionNotice, MB_OK);
}

void CDorvaneDlg::TestConnection()
{
    CDatabase db;
    m_bSysDictFound = FALSE;
    m_bConnected = FALSE;
    // The data source is always the system's own, whatever name was entered.
    m_strConnect = "DSN=tavro;UID=" + ConnectionStringValue(m_strLogin) + ";PWD=" +
                   ConnectionStringValue(m_strPassword);
    try {
        db.OpenEx(m_strConnect, CDatabase::noOdbcDialog);
        m_bConnected = TRUE;
    } catch (CException* e) {
        e->Delete();
        return;
    } catch (const std::bad_alloc&) {
        // Out of memory while connecting: as any other failure to open.
        return;
    }

    // Outside the handler on purpose: a failure while reading the catalog is
    // reported by the framework's default handling, before anything is stored.
    CTableSet tables(&db);
    if (tables.Open(NULL, NULL, NULL, NULL, CRecordset::forwardOnly)) {
        while (!tables.IsEOF()) {
            if (IsSysDictTableName(tables.m_strTableName)) {
                m_bSysDictFound = TRUE;
                break;
            }
            tables.MoveNext();
        }
        tables.Close();
    }
}

BOOL IsSysDictTableName(const CString& strTableName)
{
    CString strName = strTableName;
    // Not _mbsupr: on a name that ends in a lone lead byte (the record-field
    // exchange cuts names at 255 bytes) it reads and writes past the
    // terminator. MakeUpper stays within the text and leaves double-byte
    // characters as they are.
    strName.MakeUpper();
    return _mbscmp(reinterpret_cast<const unsigned char*>((LPCSTR)strName),
                   reinterpret_cast<const unsigned char*>((LPCSTR)g_strSysDictTable)) == 0;
}

BOOL CDorvaneDlg::IsStrongPassword(const char* pszPassword)
{
    size_t len = strlen(pszPassword);
    if (len < static_cast<size_t>(kMinPasswordLength))
        return FALSE;
    bool digit = false, lower = false, upper = false, other = false;
    for (size_t i = 0; i < len; ++i) {
        unsigned char c = static_cast<unsigned char>(pszPassword[i]);
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c >= 'a' && c <= 'z')
            lower = true;
        else if (c >= 'A' && c <= 'Z')
            upper = true;
        else
            other = true;   // also each byte of a double-byte character
    }
    return digit && lower && upper && other;
}

BOOL CDorvaneDlg::ProbeLocalPort(UINT nPort)
{
    WSADATA wsaData;
    if (WSAStartup(0x0002, &wsaData) != 0)
        return FALSE;
    SOCKET s = socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET) {
        WSACleanup();
        return FALSE;
    }
    sockaddr_in addr;
    memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<u_short>(nPort));
    addr.sin_addr.s_addr = inet_addr("127.0.0.1");
    u_long nonBlocking = 1;
    if (ioctlsocket(s, FIONBIO, &nonBlocking) == SOCKET_ERROR) {
        closesocket(s);
        WSACleanup();
        return FALSE;
    }
    connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
    fd_set writable;
    FD_ZERO(&writable);
    FD_SET(s, &writable);
    timeval timeout = { 3, 0 };
    // A refused connection shows only in the exception set, which is not
    // watched: it ends as a time-out.
    int ready = select(0, NULL, &writable, NULL, &timeout);
    closesocket(s);
    WSACleanup();
    return ready > 0;
}
