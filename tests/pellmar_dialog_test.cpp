// The workstation settings dialog, driven through its real window: what it
// registers, what it stores in the settings file and the registry, and what
// it loads back.
#include "PellmarApp.h"
#include "PellmarDlg.h"
#include "RegistryKey.h"
#include "WineTestSupport.h"

#include <sddl.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char kSetOk[] = "服务器数据设置成功！";
const char kRegistryError[] = "注册表打开错误，设置未完成。";

class PellmarDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The settings file lives in the program's folder: a folder of the test's own.
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof(temp), temp);
        m_folder = std::string(temp) + "PELLMARTEST\\";
        ::CreateDirectoryA(m_folder.c_str(), NULL);
        lstrcpynA(theApp.m_szAppPath, m_folder.c_str(), MAX_PATH);
        ::DeleteFileA(FilePath().c_str());
        ClearConfigDsnLog();
    }

    void TearDown() override { ::DeleteFileA(FilePath().c_str()); }

    std::string FilePath() const { return m_folder + "TavroSet.dat"; }

    std::string ReadFile() const
    {
        std::ifstream in(FilePath().c_str(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void WriteFile(const std::string& text) const
    {
        std::ofstream out(FilePath().c_str(), std::ios::binary | std::ios::trunc);
        out << text;
    }

    static void WriteRegistry(const char* name, const char* value)
    {
        CRegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", FALSE));
        key.WriteString(name, value);
    }

    static void WriteRegistry(const char* name, DWORD value)
    {
        CRegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", FALSE));
        key.WriteDword(name, value);
    }

    static std::string RegistryString(const char* name)
    {
        CRegistryKey key;
        CString value("<missing>");
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) == ERROR_SUCCESS)
            key.ReadString(name, value);
        return value.str();
    }

    static DWORD RegistryDword(const char* name)
    {
        CRegistryKey key;
        DWORD value = 0xDEADBEEF;
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) == ERROR_SUCCESS)
            key.ReadDword(name, value);
        return value;
    }

    static void SetAddress(HWND dlg, BYTE a, BYTE b, BYTE c, BYTE d)
    {
        BYTE ip[4] = { a, b, c, d };
        ::SendMessageA(::GetDlgItem(dlg, IDC_IPADDR), IPAM_SETADDRESS_MESSAGE, 0, reinterpret_cast<LPARAM>(ip));
    }

    static void PressSet(HWND dlg) { ::SendMessageA(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0); }

    // The dialog as the user sees it after start-up.
    struct Shown
    {
        std::string fields[4];
        std::string serverPort, host, wcid, sqlPort;
        bool serverPortEnabled;
    };

    static Shown ReadShown(HWND dlg)
    {
        Shown s;
        HWND ip = ::GetDlgItem(dlg, IDC_IPADDR);
        for (int i = 0; i < 4; ++i)
            s.fields[i] = WindowText(::GetDlgItem(ip, i + 1));
        s.serverPort = WindowText(::GetDlgItem(dlg, IDC_SERVERPORT));
        s.serverPortEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_SERVERPORT)) != FALSE;
        s.host = WindowText(::GetDlgItem(dlg, IDC_HOST));
        s.wcid = WindowText(::GetDlgItem(dlg, IDC_WCID));
        s.sqlPort = WindowText(::GetDlgItem(dlg, IDC_SQLPORT));
        return s;
    }

    static const UINT IPAM_SETADDRESS_MESSAGE = WM_USER + 1;

    ScopedTavroKey m_key;
    std::string m_folder;
};

TEST_F(PellmarDialogTest, FirstStartShowsTheDefaults)
{
    CPellmarDlg dlg;
    Shown shown;
    RunModalWithScript(dlg, [&](CDialog&) { shown = ReadShown(dlg.m_hWnd); });
    EXPECT_EQ("0", shown.fields[0]);
    EXPECT_EQ("0", shown.fields[3]);
    EXPECT_EQ("30015", shown.serverPort);
    EXPECT_FALSE(shown.serverPortEnabled);
    EXPECT_EQ("", shown.host);
    EXPECT_EQ("", shown.wcid);
    EXPECT_EQ("1433", shown.sqlPort);
}

TEST_F(PellmarDialogTest, SetRegistersTheRemoteDataSourceAndStoresBothPlaces)
{
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        SetAddress(dlg.m_hWnd, 192, 168, 1, 20);
        PressSet(dlg.m_hWnd);
    });
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(kSetOk, boxes.Seen()[0].text);
    EXPECT_EQ(AfxGetAppName(), boxes.Seen()[0].caption);
    EXPECT_TRUE(boxes.Seen()[0].icon == NULL);

    std::vector<ConfigDsnRequest> requests = ReadConfigDsnLog();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("SQL Server", requests[0].driver);
    EXPECT_EQ(ODBC_SYSTEM_DSN, requests[0].configMode);
    EXPECT_EQ((std::vector<std::string>{ "DSN=tavro", "SERVER=192.168.1.20", "NETWORK=dbmssocn",
                                         "ADDRESS=192.168.1.20,1433", "DATABASE=tavro" }),
              requests[0].attributes);

    EXPECT_EQ("ServerPort=30015\r\nSQLPort=1433\r\nServerIP=192.168.1.20\r\nHost=\r\nWcid=\r\n\r\n", ReadFile());
    EXPECT_EQ("192.168.1.20", RegistryString("ServerIP"));
    EXPECT_EQ(30015u, RegistryDword("ServerPort"));
    EXPECT_EQ(1433u, RegistryDword("SQLPort"));
    EXPECT_EQ("", RegistryString("Host"));
    EXPECT_EQ("", RegistryString("Wcid"));
}

TEST_F(PellmarDialogTest, LoopbackAddressRegistersTheLocalFormAndTwoSetsTwice)
{
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        SetAddress(dlg.m_hWnd, 127, 0, 0, 1);
        PressSet(dlg.m_hWnd);
        PressSet(dlg.m_hWnd);
    });
    EXPECT_EQ(2u, boxes.Seen().size());
    std::vector<ConfigDsnRequest> requests = ReadConfigDsnLog();
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ((std::vector<std::string>{ "DSN=tavro", "SERVER=(local)", "NETWORK=(default)", "ADDRESS=(default)",
                                         "DATABASE=tavro" }),
              requests[1].attributes);
}

TEST_F(PellmarDialogTest, DefaultsMakeA66ByteFile)
{
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) { PressSet(dlg.m_hWnd); });
    EXPECT_EQ(66u, ReadFile().size());
}

TEST_F(PellmarDialogTest, ReadOnlyKeyStillWritesTheFile)
{
    {
        CRegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", FALSE));
        PSECURITY_DESCRIPTOR sd = NULL;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                            &sd, NULL));
        ::RegSetKeySecurity(key.m_hKey, DACL_SECURITY_INFORMATION, sd);
        ::LocalFree(sd);
    }
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        SetAddress(dlg.m_hWnd, 10, 0, 0, 1);
        PressSet(dlg.m_hWnd);
    });
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(kRegistryError, boxes.Seen()[0].text);
    EXPECT_NE(std::string::npos, ReadFile().find("ServerIP=10.0.0.1\r\n"));

    HKEY h;
    ASSERT_EQ(ERROR_SUCCESS, ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", 0, WRITE_DAC, &h));
    PSECURITY_DESCRIPTOR sd = NULL;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KA;;;WD)", SDDL_REVISION_1, &sd, NULL);
    ::RegSetKeySecurity(h, DACL_SECURITY_INFORMATION, sd);
    ::LocalFree(sd);
    ::RegCloseKey(h);
}

TEST_F(PellmarDialogTest, ExchangeFailuresCarryOnWithWhatWasRead)
{
    struct Case
    {
        const char* name;
        const char* sqlPort;        // typed into the database port field
        const char* host;
        bool clearAddressField;
        std::vector<std::string> boxes;
        DWORD storedSQLPort;
        const char* storedIP;
    };
    const std::string longHost(64, 'h');
    const Case cases[] = {
        { "port 1000", "1000", "", false, { "“请填入一个在1433和65535之间的整数。”", kSetOk }, 1433, "10.1.1.1" },
        { "port above range", "70000", "", false, { "“请填入一个在1433和65535之间的整数。”", kSetOk }, 70000,
          "10.1.1.1" },
        { "port not a number", "abc", "", false, { "“请填入一个正整数。”", kSetOk }, 1433, "10.1.1.1" },
        { "empty address field", "1433", "", true,
          { "0 不合法！0-255.", "0 不合法！0-255.", kSetOk }, 1433, "0.0.0.0" },
        { "domain too long", "1433", longHost.c_str(), false, { "“请填入不多于63个的字符。”", kSetOk }, 1433,
          "10.1.1.1" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTavroKey::Delete();
        ::DeleteFileA(FilePath().c_str());
        CPellmarDlg dlg;
        MessageBoxWatcher boxes;
        RunModalWithScript(dlg, [&](CDialog&) {
            SetAddress(dlg.m_hWnd, 10, 1, 1, 1);
            if (c.clearAddressField)
                ::SetWindowTextA(::GetDlgItem(::GetDlgItem(dlg.m_hWnd, IDC_IPADDR), 2), "");
            ::SetDlgItemTextA(dlg.m_hWnd, IDC_SQLPORT, c.sqlPort);
            ::SetDlgItemTextA(dlg.m_hWnd, IDC_HOST, c.host);
            PressSet(dlg.m_hWnd);
        });
        std::vector<std::string> texts;
        for (const SeenMessageBox& b : boxes.Seen())
            texts.push_back(b.text);
        if (c.clearAddressField) {
            // The control's own box text is its own; what matters is that it comes twice.
            ASSERT_EQ(3u, texts.size());
            EXPECT_EQ(texts[0], texts[1]);
            EXPECT_EQ(kSetOk, texts[2]);
        } else {
            EXPECT_EQ(c.boxes, texts);
        }
        EXPECT_EQ(c.storedSQLPort, RegistryDword("SQLPort"));
        EXPECT_EQ(c.storedIP, RegistryString("ServerIP"));
    }
}

TEST_F(PellmarDialogTest, LoadedServerPortOutsideItsRangeIsPromptedAtEverySet)
{
    WriteFile("ServerPort=200\r\nSQLPort=1433\r\nServerIP=10.2.2.2\r\nHost=\r\nWcid=\r\n\r\n");
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_WCID, "changed");
        PressSet(dlg.m_hWnd);
        PressSet(dlg.m_hWnd);
    });
    ASSERT_EQ(4u, boxes.Seen().size());
    EXPECT_EQ("“请填入一个在1025和64000之间的整数。”", boxes.Seen()[0].text);
    EXPECT_EQ("“请填入一个在1025和64000之间的整数。”", boxes.Seen()[2].text);
    EXPECT_EQ("", RegistryString("Wcid")) << "the rows after the server port are not read";
    EXPECT_EQ("10.2.2.2", RegistryString("ServerIP"));
}

TEST_F(PellmarDialogTest, LoadingTakesACompleteFileOrFallsBackToTheRegistry)
{
    struct Case
    {
        const char* name;
        std::string file;           // empty: no file
        bool registry;              // the registry holds another set of values
        std::string fields[4];
        const char* host;
        const char* wcid;
        const char* sqlPort;
        const char* serverPort;
    };
    const std::string padded = "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=h\r\nWcid=w\r\n\r\n";
    const Case cases[] = {
        { "complete file wins", padded, true, { "10", "9", "9", "9" }, "h", "w", "1433", "30015" },
        { "server port 50", "ServerPort=50\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=\r\nWcid=\r\n", true,
          { "172", "16", "0", "1" }, "reg.example.com", "regid", "2433", "50" },
        { "511 bytes", padded + std::string(511 - padded.size(), ' '), true, { "172", "16", "0", "1" },
          "reg.example.com", "regid", "2433", "30015" },
        { "a key missing", "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=h\r\n", true,
          { "172", "16", "0", "1" }, "reg.example.com", "regid", "2433", "30015" },
        { "other order, keys inside lines, LF and blanks",
          "x Wcid=w2  \nHost=h2\r\n#SQLPort=1500\r\nServerIP=1.2.3.4\nServerPort=-1", true, { "1", "2", "3", "4" },
          "h2", "w2  ", "1500", "-1" },
        { "five parts, 300", "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=300.1.2.3.4\r\nHost=\r\nWcid=\r\n", false,
          { "44", "1", "2", "3" }, "", "", "1433", "30015" },
        { "two parts", "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=10.20\r\nHost=\r\nWcid=\r\n", false,
          { "10", "20", "0", "0" }, "", "", "1433", "30015" },
        { "host name", "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=db.example.com\r\nHost=\r\nWcid=\r\n", false,
          { "0", "0", "0", "0" }, "", "", "1433", "30015" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTavroKey::Delete();
        ::DeleteFileA(FilePath().c_str());
        if (!c.file.empty())
            WriteFile(c.file);
        if (c.registry) {
            WriteRegistry("ServerIP", "172.16.0.1");
            WriteRegistry("Host", "reg.example.com");
            WriteRegistry("Wcid", "regid");
            WriteRegistry("SQLPort", 2433);
        }
        CPellmarDlg dlg;
        Shown shown;
        RunModalWithScript(dlg, [&](CDialog&) { shown = ReadShown(dlg.m_hWnd); });
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c.fields[i], shown.fields[i]) << i;
        EXPECT_EQ(c.host, shown.host);
        EXPECT_EQ(c.wcid, shown.wcid);
        EXPECT_EQ(c.sqlPort, shown.sqlPort);
        if (std::string(c.name) == "host name")
            EXPECT_STREQ("db.example.com", dlg.m_strServerIP) << "the text is kept until the next set";
        if (std::string(c.serverPort) == "-1") {
            EXPECT_EQ(static_cast<DWORD>(-1), dlg.m_nServerPort);
            // Written back as it came.
            CString text;
            dlg.SaveSettings();
            EXPECT_EQ(0u, ReadFile().find("ServerPort=-1\r\n"));
        } else {
            EXPECT_EQ(c.serverPort, shown.serverPort);
        }
    }
}

TEST_F(PellmarDialogTest, HostComesFromTheWebIdentifierInTheRegistry)
{
    struct Case { const char* wcid; const char* host; const char* newWcid; };
    const Case cases[] = { { "a.b.c", "a.b.c", "b" }, { "a.b", "a.b", "b" }, { "ab", "ab", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wcid);
        ScopedTavroKey::Delete();
        WriteRegistry("Host", "");
        WriteRegistry("Wcid", c.wcid);
        WriteRegistry("SQLPort", 80);   // taken from the registry without bounds
        CPellmarDlg dlg;
        dlg.LoadSettings();
        EXPECT_STREQ(c.host, dlg.m_strHost);
        EXPECT_STREQ(c.newWcid, dlg.m_strWcid);
        EXPECT_EQ(80u, dlg.m_nSQLPort);
    }
}

TEST_F(PellmarDialogTest, SaveThenLoadGivesBackTheFiveValues)
{
    CPellmarDlg saver;
    saver.m_strServerIP = "10.3.4.5";
    saver.m_nServerPort = 30016;
    saver.m_nSQLPort = 1533;
    saver.m_strHost = "www.example.com";
    saver.m_strWcid = "site";
    ASSERT_TRUE(saver.SaveSettings());
    ScopedTavroKey::Delete();   // the file alone must carry them
    CPellmarDlg loader;
    ASSERT_TRUE(loader.LoadSettings());
    EXPECT_STREQ("10.3.4.5", loader.m_strServerIP);
    EXPECT_EQ(30016u, loader.m_nServerPort);
    EXPECT_EQ(1533u, loader.m_nSQLPort);
    EXPECT_STREQ("www.example.com", loader.m_strHost);
    EXPECT_STREQ("site", loader.m_strWcid);
}

TEST_F(PellmarDialogTest, EscapeAndCloseStoreNothingEnterSets)
{
    for (int how = 0; how < 2; ++how) {
        CPellmarDlg dlg;
        INT_PTR result = RunModalWithScript(dlg, [&](CDialog&) {
            SetAddress(dlg.m_hWnd, 10, 0, 0, 9);
            if (how == 0)
                ::SendMessageA(::GetDlgItem(dlg.m_hWnd, IDCANCEL), BM_CLICK, 0, 0);
            else
                ::SendMessageA(dlg.m_hWnd, WM_COMMAND, IDCANCEL, 0);    // what Escape sends
        });
        EXPECT_EQ(IDCANCEL, result);
        EXPECT_EQ("", ReadFile());
        EXPECT_EQ("<missing>", RegistryString("ServerIP"));
    }

    // Enter in a field presses the default button.
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND host = ::GetDlgItem(dlg.m_hWnd, IDC_HOST);
        ::SetFocus(host);
        MSG msg = { host, WM_KEYDOWN, VK_RETURN, 0, 0, { 0, 0 } };
        if (!::IsDialogMessageA(dlg.m_hWnd, &msg))
            ::DispatchMessageA(&msg);
    });
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(kSetOk, boxes.Seen()[0].text);
}

} // namespace
