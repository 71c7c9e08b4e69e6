// The workstation settings dialog, driven through its real window: what it
// registers, what it stores in the settings file and the registry, what it
// loads back, and what it hands to the diagnosis; and the real program run
// from a folder with a Chinese name.
#include "TcpListener.h"

#include "IPAddrCtl.h"
#include "PellmarApp.h"
#include "PellmarDlg.h"
#include "RegistryKey.h"
#include "WineTestSupport.h"
#include "afxdelayload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Tests compare these with the texts of the program's boxes and windows. kSetOk is the box of a
// set that went through. The two errors are the boxes for a registry that cannot be written and
// for a data source the driver refuses.
const char kSetOk[] = "服务器数据设置成功！";
const char kRegistryError[] = "注册表打开错误，设置未完成。";
const char kDataSourceError[] = "数据源设置失败，设置未完成。";
const char kSettingsTitle[] = "快递管理系统客户端设置";
const char kDiagnoseTitle[] = "Tavro 客户端-服务器连接诊断";

// Reads the whole file as bytes. A missing file gives "", which tests use to show that nothing was
// written.
std::string FileText(const std::string& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
        // The dialog looks for TavroSet.dat under this path, which ends in a backslash. Setting it
        // before any dialog is built decides which file every test reads and writes.
        lstrcpynA(theApp.m_szAppPath, m_folder.c_str(), MAX_PATH);
        ::DeleteFileA(FilePath().c_str());
        // The driver's log of registration requests starts empty, so the counts a test checks
        // cover only its own sets.
        ClearConfigDsnLog();
    }

    void TearDown() override { ::DeleteFileA(FilePath().c_str()); }

    std::string FilePath() const { return m_folder + "TavroSet.dat"; }

    std::string ReadFile() const { return FileText(FilePath()); }

    void WriteFile(const std::string& text) const
    {
        // Binary mode and truncation put the bytes down exactly as given, lone "\n" included,
        // which the byte-count cases rely on.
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
        // The text stays "<missing>" when the key cannot be opened. The tests expect that after
        // the key was deleted and nothing stored it again.
        CString value("<missing>");
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) == ERROR_SUCCESS)
            key.ReadString(name, value);
        return value.str();
    }

    static DWORD RegistryDword(const char* name)
    {
        CRegistryKey key;
        // A start value that no test stores, so a value that was never read cannot pass for a
        // stored one.
        DWORD value = 0xDEADBEEF;
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) == ERROR_SUCCESS)
            key.ReadDword(name, value);
        return value;
    }

    // Types a dotted address into the real control as a user does, key by
    // key into the window that has the focus: the digits of each part, then
    // "." after a part of fewer than three digits (a full field moves on by
    // itself).
    static void TypeAddress(HWND dlg, const std::string& address)
    {
        ::SetFocus(::GetDlgItem(dlg, IDC_IPADDR));
        std::istringstream parts(address);
        std::string part;
        for (int i = 0; std::getline(parts, part, '.'); ++i) {
            for (char digit : part)
                ::SendMessageA(::GetFocus(), WM_CHAR, static_cast<BYTE>(digit), 1);
            if (part.size() < 3 && i < 3)
                ::SendMessageA(::GetFocus(), WM_CHAR, '.', 1);
        }
    }

    // BM_CLICK is sent, not posted, so the set and the boxes it shows have run by the time this
    // returns.
    static void PressSet(HWND dlg) { ::SendMessageA(::GetDlgItem(dlg, IDOK), BM_CLICK, 0, 0); }

    // The dialog as the user sees it after start-up.
    struct Shown
    {
        // The four fields of the address control, read as its child windows with ids 1 to 4.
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
        // Whether the server-port field can be edited, which the first start shows as off.
        s.serverPortEnabled = ::IsWindowEnabled(::GetDlgItem(dlg, IDC_SERVERPORT)) != FALSE;
        s.host = WindowText(::GetDlgItem(dlg, IDC_HOST));
        s.wcid = WindowText(::GetDlgItem(dlg, IDC_WCID));
        s.sqlPort = WindowText(::GetDlgItem(dlg, IDC_SQLPORT));
        return s;
    }

    ScopedTavroKey m_key;
    std::string m_folder;
};

TEST_F(PellmarDialogTest, FirstStartShowsTheDefaults)
{
    CPellmarDlg dlg;
    Shown shown;
    RunModalWithScript(dlg, [&](CDialog&) { shown = ReadShown(dlg.m_hWnd); });
    // A first start with no file and no key shows the defaults. Of the address fields, only the
    // first and the last are checked.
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
    Shown typed;
    HWND focusAfterTyping = NULL, lastField = NULL;
    RunModalWithScript(dlg, [&](CDialog&) {
        TypeAddress(dlg.m_hWnd, "192.168.1.20");
        typed = ReadShown(dlg.m_hWnd);
        focusAfterTyping = ::GetFocus();
        // Child 4 is the last address field. The focus must end there, because no dot follows the
        // fourth part.
        lastField = ::GetDlgItem(::GetDlgItem(dlg.m_hWnd, IDC_IPADDR), 4);
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_HOST, "www.example.com");
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_WCID, "site7");
        PressSet(dlg.m_hWnd);
    });
    // Each field took its digits; the full ones moved on by themselves.
    EXPECT_EQ("192", typed.fields[0]);
    EXPECT_EQ("168", typed.fields[1]);
    EXPECT_EQ("1", typed.fields[2]);
    EXPECT_EQ("20", typed.fields[3]);
    EXPECT_EQ(lastField, focusAfterTyping);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(kSetOk, boxes.Seen()[0].text);
    // The box carries the application's name as its caption and no icon.
    EXPECT_EQ(AfxGetAppName(), boxes.Seen()[0].caption);
    EXPECT_TRUE(boxes.Seen()[0].icon == NULL);

    std::vector<ConfigDsnRequest> requests = ReadConfigDsnLog();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("SQL Server", requests[0].driver);
    // The data source is registered as a system data source with the "SQL Server" driver.
    EXPECT_EQ(ODBC_SYSTEM_DSN, requests[0].configMode);
    EXPECT_EQ((std::vector<std::string>{ "DSN=tavro", "SERVER=192.168.1.20", "NETWORK=dbmssocn",
                                         "ADDRESS=192.168.1.20,1433", "DATABASE=tavro" }),
              requests[0].attributes);

    // The rows always come in this order: ServerPort, SQLPort, ServerIP, Host, Wcid, then a blank
    // line. Each ends in CRLF.
    EXPECT_EQ("ServerPort=30015\r\nSQLPort=1433\r\nServerIP=192.168.1.20\r\nHost=www.example.com\r\n"
              "Wcid=site7\r\n\r\n",
              ReadFile());
    EXPECT_EQ("192.168.1.20", RegistryString("ServerIP"));
    // The ports go to the registry as DWORD values, the address and the names as strings.
    EXPECT_EQ(30015u, RegistryDword("ServerPort"));
    EXPECT_EQ(1433u, RegistryDword("SQLPort"));
    EXPECT_EQ("www.example.com", RegistryString("Host"));
    EXPECT_EQ("site7", RegistryString("Wcid"));
}

TEST_F(PellmarDialogTest, LoopbackAddressRegistersTheLocalFormAndTwoSetsTwice)
{
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        TypeAddress(dlg.m_hWnd, "127.0.0.1");
        PressSet(dlg.m_hWnd);
        PressSet(dlg.m_hWnd);
    });
    // Two sets give two boxes and two requests, so nothing stops a set from being repeated.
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
    ScopedReadOnlyTavroKey readOnly;
    ASSERT_TRUE(readOnly.IsReadOnly());
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        TypeAddress(dlg.m_hWnd, "10.0.0.1");
        PressSet(dlg.m_hWnd);
    });
    ASSERT_EQ(1u, boxes.Seen().size());
    // With the key read-only, the registry error is the only box, in place of the success box. The
    // file is still written.
    EXPECT_EQ(kRegistryError, boxes.Seen()[0].text);
    EXPECT_NE(std::string::npos, ReadFile().find("ServerIP=10.0.0.1\r\n"));
}

TEST_F(PellmarDialogTest, StoreThatFailsIsReportedInsteadOfSuccess)
{
    // The old and the new text differ only in ServerIP, so the file shows exactly whether the set
    // reached it.
    const std::string oldText = "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=old\r\nWcid=\r\n\r\n";
    const std::string newText = "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=192.168.1.20\r\nHost=old\r\nWcid=\r\n\r\n";
    // The box names the file's full path, so the expected text is built from FilePath.
    const std::string fileBox = "无法写入设置文件：\r\n" + FilePath() + "\r\n设置未完成。";
    struct Case
    {
        const char* name;
        bool fileHeld;          // another program holds the settings file
        bool keyReadOnly;
        bool driverRefuses;     // the driver refuses to register the data source
        std::vector<std::string> boxes;
        const char* storedIP;   // in the registry afterwards
    };
    const Case cases[] = {
        { "the file cannot be written", true, false, false, { fileBox }, "192.168.1.20" },
        { "neither the file nor the registry can be written", true, true, false, { fileBox, kRegistryError },
          "<missing>" },
        { "the driver refuses the data source", false, false, true, { kDataSourceError }, "192.168.1.20" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no key, an empty request log and the old file.
        ScopedTavroKey::Delete();
        ClearConfigDsnLog();
        WriteFile(oldText);
        std::unique_ptr<ScopedReadOnlyTavroKey> readOnly;
        if (c.keyReadOnly) {
            readOnly.reset(new ScopedReadOnlyTavroKey);
            ASSERT_TRUE(readOnly->IsReadOnly());
        }
        std::unique_ptr<ScopedEnvironmentValue> refuse;
        if (c.driverRefuses)
            refuse.reset(new ScopedEnvironmentValue("TAVRO_CONFIGDSN_REFUSE", "1"));
        // Another program holds the file open and lets others only read it.
        HANDLE held = INVALID_HANDLE_VALUE;
        if (c.fileHeld) {
            // The file is opened with FILE_SHARE_READ only, so the dialog's open for writing fails
            // while this handle stays open.
            held = ::CreateFileA(FilePath().c_str(), GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, NULL);
            EXPECT_NE(INVALID_HANDLE_VALUE, held);
        }
        CPellmarDlg dlg;
        MessageBoxWatcher boxes;
        HWND shownBy = NULL;
        RunModalWithScript(dlg, [&](CDialog&) {
            shownBy = dlg.m_hWnd;
            TypeAddress(dlg.m_hWnd, "192.168.1.20");
            PressSet(dlg.m_hWnd);
        });
        // The handle is closed before the file is read back, so the check sees what is on disk.
        if (held != INVALID_HANDLE_VALUE)
            ::CloseHandle(held);

        std::vector<std::string> texts;
        for (const SeenMessageBox& b : boxes.Seen()) {
            texts.push_back(b.text);
            EXPECT_EQ(AfxGetAppName(), b.caption);
            EXPECT_EQ(shownBy, b.owner);
            EXPECT_TRUE(b.icon == NULL);
            // Every box has a single OK button, is owned by the dialog, carries the app name and
            // has no icon.
            EXPECT_EQ(std::vector<int>{ IDOK }, b.buttons);
        }
        EXPECT_EQ(c.boxes, texts);
        // In every case the registration request reached the driver once: a file or registry
        // failure does not stop it.
        EXPECT_EQ(1u, ReadConfigDsnLog().size()) << "the request reached the driver";
        // The registry takes the new address even when the file cannot be written. It stays
        // "<missing>" only when the key is read-only as well.
        EXPECT_EQ(c.storedIP, RegistryString("ServerIP"));
        // A file held by another program keeps its old text byte for byte.
        EXPECT_EQ(c.fileHeld ? oldText : newText, ReadFile());
    }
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
    // 64 characters, one more than the box's limit of 63.
    const std::string longHost(64, 'h');
    // In each case the exchange's box comes first and the set still ends with kSetOk. Port 1000
    // leaves the stored 1433, while 70000 is stored as typed.
    const Case cases[] = {
        { "port 1000", "1000", "", false, { "“请填入一个在1433和65535之间的整数。”", kSetOk }, 1433, "10.1.1.1" },
        { "port above range", "70000", "", false, { "“请填入一个在1433和65535之间的整数。”", kSetOk }, 70000,
          "10.1.1.1" },
        { "port not a number", "abc", "", false, { "“请填入一个正整数。”", kSetOk }, 1433, "10.1.1.1" },
        { "empty address field", "1433", "", true,
          { "Missing value in IP address", "Missing value in IP address", kSetOk }, 1433, "0.0.0.0" },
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
            TypeAddress(dlg.m_hWnd, "10.1.1.1");
            if (c.clearAddressField)
                ::SetWindowTextA(::GetDlgItem(::GetDlgItem(dlg.m_hWnd, IDC_IPADDR), 2), "");
            ::SetDlgItemTextA(dlg.m_hWnd, IDC_SQLPORT, c.sqlPort);
            ::SetDlgItemTextA(dlg.m_hWnd, IDC_HOST, c.host);
            PressSet(dlg.m_hWnd);
        });
        std::vector<std::string> texts;
        for (const SeenMessageBox& b : boxes.Seen())
            texts.push_back(b.text);
        EXPECT_EQ(c.boxes, texts);
        // The captions are checked only when exactly three boxes came, so a wrong count is not
        // made worse by indexing past the end.
        if (c.clearAddressField && boxes.Seen().size() == 3) {
            // Once from the exchange, once from reading the address: the control's own box.
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ("数据错误", boxes.Seen()[i].caption) << i;
                EXPECT_EQ(SystemIcon(IDI_EXCLAMATION), boxes.Seen()[i].icon) << i;
            }
        }
        EXPECT_EQ(c.storedSQLPort, RegistryDword("SQLPort"));
        EXPECT_EQ(c.storedIP, RegistryString("ServerIP"));
    }
}

TEST_F(PellmarDialogTest, LoadedServerPortOutsideItsRangeIsPromptedAtEverySet)
{
    // ServerPort=200 lies below the 1025 that the prompt names.
    WriteFile("ServerPort=200\r\nSQLPort=1433\r\nServerIP=10.2.2.2\r\nHost=\r\nWcid=\r\n\r\n");
    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_WCID, "changed");
        PressSet(dlg.m_hWnd);
        PressSet(dlg.m_hWnd);
    });
    // Each set gives two boxes, of which the first is the range prompt. The other two boxes are
    // not checked.
    ASSERT_EQ(4u, boxes.Seen().size());
    EXPECT_EQ("“请填入一个在1025和64000之间的整数。”", boxes.Seen()[0].text);
    EXPECT_EQ("“请填入一个在1025和64000之间的整数。”", boxes.Seen()[2].text);
    EXPECT_EQ("", RegistryString("Wcid")) << "the rows after the server port are not read";
    // The address from the file still reaches the registry.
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
    // All five rows and the closing blank line, which the "complete file wins" case takes over the
    // registry's values.
    const std::string complete = "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=h\r\nWcid=w\r\n\r\n";
    // Blanks between the lines, the identifier's value in the file's last byte.
    const std::string head = "ServerPort=30015\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=h\r\n";
    // The blanks make the file exactly 511 or 510 bytes long, with "Wcid=w" ending in its last
    // byte. 510 bytes loads the file, 511 bytes falls back to the registry.
    const std::string tail = "Wcid=w";
    // Where the registry is used, the server port shown still comes from the file: 50, 30015 and
    // 30020. The other case shows the rows may come in any order, may start mid-line or after "#",
    // and may end in a bare LF. Trailing blanks stay in the value, as in "w2  ".
    const Case cases[] = {
        { "complete file wins", complete, true, { "10", "9", "9", "9" }, "h", "w", "1433", "30015" },
        { "server port 50", "ServerPort=50\r\nSQLPort=1433\r\nServerIP=10.9.9.9\r\nHost=\r\nWcid=\r\n", true,
          { "172", "16", "0", "1" }, "reg.example.com", "regid", "2433", "50" },
        { "511 bytes", head + std::string(511 - head.size() - tail.size(), ' ') + tail, true,
          { "172", "16", "0", "1" }, "reg.example.com", "regid", "2433", "30015" },
        { "510 bytes", head + std::string(510 - head.size() - tail.size(), ' ') + tail, true,
          { "10", "9", "9", "9" }, "h", "w", "1433", "30015" },
        { "complete, no address and no domain",
          "ServerPort=30020\r\nSQLPort=1500\r\nServerIP=\r\nHost=\r\nWcid=w\r\n\r\n", true,
          { "172", "16", "0", "1" }, "reg.example.com", "regid", "2433", "30020" },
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
        // An empty file string means the case writes no file at all.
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
        if (std::string(c.name) == "host name") {
            // The address control shows zeros, but the member keeps the loaded text.
            EXPECT_STREQ("db.example.com", dlg.m_strServerIP) << "the text is kept until the next set";
        }
        if (std::string(c.serverPort) == "-1") {
            // "-1" is read into the unsigned member as static_cast<DWORD>(-1), so the shown field
            // is not compared. SaveSettings then writes "ServerPort=-1" as the file's first row.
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
    // The host takes the whole identifier. The identifier then becomes "b" for "a.b.c" and "a.b",
    // and "" for "ab".
    const Case cases[] = { { "a.b.c", "a.b.c", "b" }, { "a.b", "a.b", "b" }, { "ab", "ab", "" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wcid);
        ScopedTavroKey::Delete();
        WriteRegistry("Host", "");
        WriteRegistry("Wcid", c.wcid);
        WriteRegistry("SQLPort", 80);   // taken from the registry without bounds
        CPellmarDlg dlg;
        // LoadSettings is called without a window, so only the members are checked.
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
    // With the key deleted, only the file could have carried the values back.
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
    // Pass 0 clicks the Cancel button and pass 1 sends the bare command. Both must leave no file
    // and no ServerIP in the registry.
    for (int how = 0; how < 2; ++how) {
        CPellmarDlg dlg;
        INT_PTR result = RunModalWithScript(dlg, [&](CDialog&) {
            TypeAddress(dlg.m_hWnd, "10.0.0.9");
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
        // A hand-built key-down to the host field. IsDialogMessageA turns Enter into the default
        // button's command. Any message it does not take goes to the field.
        MSG msg = { host, WM_KEYDOWN, VK_RETURN, 0, 0, { 0, 0 } };
        if (!::IsDialogMessageA(dlg.m_hWnd, &msg))
            ::DispatchMessageA(&msg);
    });
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(kSetOk, boxes.Seen()[0].text);
}

// ---------------------------------------------------------------------------
// The diagnosis opened from the settings dialog, driven from a timer inside
// its modal loop: start a run, wait for its end, close.

struct DiagnosisRun
{
    // Filled by the timer callback. opened and ended tell the test how far the run got. log is the
    // last text read from the log control.
    bool opened = false;
    bool ended = false;
    std::string log;
};
// A timer procedure without a window receives no data of the test's own, so it reaches the run
// through this pointer. The pointer is set only while the test's dialog runs.
DiagnosisRun* g_diagnosisRun = NULL;

BOOL CALLBACK FindDiagnoseDialog(HWND hWnd, LPARAM lParam)
{
    if (WindowText(hWnd) != kDiagnoseTitle)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

void CALLBACK DriveDiagnosis(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    HWND diagnose = NULL;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDiagnoseDialog, reinterpret_cast<LPARAM>(&diagnose));
    if (diagnose == NULL || g_diagnosisRun == NULL)
        return;     // not open yet: the timer comes again
    ::KillTimer(NULL, idEvent);
    DiagnosisRun& run = *g_diagnosisRun;
    run.opened = true;
    ::SendMessageA(::GetDlgItem(diagnose, IDC_START), BM_CLICK, 0, 0);
    // Keeps messages flowing while the run writes its log. It stops once the completion line
    // appears or after 60000 ms, and that result becomes run.ended.
    run.ended = PumpMessagesUntil(
        [&] {
            run.log = WindowText(::GetDlgItem(diagnose, IDC_LOG));
            return run.log.find("检测完成") != std::string::npos;
        },
        60000);
    ::SendMessageA(diagnose, WM_COMMAND, IDCANCEL, 0);
}

// The diagnosis needs Windows Sockets, which the application starts.
class WinsockScope
{
public:
    // Asks for version 2.2. Only a successful start is undone by the destructor.
    WinsockScope()
    {
        WSADATA data;
        m_started = ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }
    ~WinsockScope()
    {
        if (m_started)
            ::WSACleanup();
    }
    bool Started() const { return m_started; }

private:
    bool m_started;
};

TEST_F(PellmarDialogTest, DiagnosisTestsTheAddressAndPortNowInTheDialog)
{
    WinsockScope winsock;
    ASSERT_TRUE(winsock.Started());
    // Port 0 lets the system pick a free port, which Port() reports.
    TcpListener database("127.0.0.1", 0);
    ASSERT_TRUE(database.IsListening());
    // Started with another loopback address, where nothing listens on that port.
    WriteFile("ServerPort=30015\r\nSQLPort=1433\r\nServerIP=127.0.0.2\r\nHost=\r\nWcid=\r\n\r\n");

    CPellmarDlg dlg;
    DiagnosisRun run;
    g_diagnosisRun = &run;
    RunModalWithScript(dlg, [&](CDialog&) {
        TypeAddress(dlg.m_hWnd, "127.0.0.1");
        // Never probe an address that typing got wrong: it may lie outside this machine.
        Shown typed = ReadShown(dlg.m_hWnd);
        // All four fields are checked before anything tries to connect.
        ASSERT_TRUE(typed.fields[0] == "127" && typed.fields[1] == "0" && typed.fields[2] == "0" &&
                    typed.fields[3] == "1");
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_SQLPORT, std::to_string(database.Port()).c_str());
        // The timer must be set before the click, because the sent click does not return until the
        // diagnosis dialog has closed. The timer fires inside that dialog's modal loop.
        UINT_PTR timer = ::SetTimer(NULL, 0, 50, DriveDiagnosis);
        ::SendMessageA(::GetDlgItem(dlg.m_hWnd, IDC_DIAGNOSE), BM_CLICK, 0, 0);
        ::KillTimer(NULL, timer);
    });
    g_diagnosisRun = NULL;

    ASSERT_TRUE(run.opened);
    ASSERT_TRUE(run.ended) << run.log;
    EXPECT_NE(std::string::npos, run.log.find("\r\n检测数据库连接...正常！")) << run.log;
    // Exactly one accepted connection shows the diagnosis connected to the typed address and port
    // once.
    EXPECT_EQ(1, database.Accepted());
}

TEST_F(PellmarDialogTest, TemplatePlacesTheAddressControlWithItsValueCheck)
{
    CPellmarDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND ip = ::FindWindowExA(dlg.m_hWnd, NULL, "IPAddr", NULL);
        ASSERT_TRUE(ip != NULL);
        char cls[32] = "";
        ::GetClassNameA(ip, cls, sizeof(cls));
        EXPECT_STREQ("IPAddr", cls);
        // The address control has id 1000, takes Tab stops, and has IPAS_NOVALIDATE clear.
        EXPECT_EQ(1000, ::GetDlgCtrlID(ip));
        LONG style = ::GetWindowLongA(ip, GWL_STYLE);
        EXPECT_TRUE(style & WS_TABSTOP);
        EXPECT_EQ(0, style & IPAS_NOVALIDATE) << "the fields check their values";
    });
}

// ---------------------------------------------------------------------------
// The real program, run as a process of its own from a copy in a folder.

bool IsSettingsDialog(HWND hWnd)
{
    // The program's dialog is found by its title.
    return WindowText(hWnd) == kSettingsTitle;
}

bool IsMessageBox(HWND hWnd)
{
    char cls[32] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    // The settings dialog has statics of that id too. A box may have no
    // owner (the ODBC installer's own).
    return lstrcmpA(cls, "#32770") == 0 && !IsSettingsDialog(hWnd) &&
           ::GetDlgItem(hWnd, kMessageBoxTextId) != NULL;
}

// Presses "设 置" in the program's dialog and answers the boxes that follow,
// one after the other; their texts. A box more than expected keeps the
// program from ending.
std::vector<std::string> SetInProgram(HWND dlg, DWORD pid, size_t expectedBoxes = 1)
{
    ::PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(dlg, IDOK)));
    std::vector<std::string> texts;
    while (texts.size() < expectedBoxes) {
        // Each box is waited for up to 20000 ms.
        HWND box = WaitForProcessWindow(pid, IsMessageBox, 20000);
        if (box == NULL) {
            // A marker for a box that never came. It stops the loop, so the comparison shows where
            // the run went astray.
            texts.push_back("<no box>");
            break;
        }
        texts.push_back(RemoteControlText(::GetDlgItem(box, kMessageBoxTextId)));
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        // Waits up to 200 × 50 ms = 10 s for the answered box to go, so the next search does not
        // find the same box again.
        for (int i = 0; i < 200 && ::IsWindow(box); ++i)
            ::Sleep(50);
    }
    return texts;
}

// A copy of the program under the given file name in a folder of its own;
// removed with what it holds.
class ProgramCopy
{
public:
    ProgramCopy(const std::string& folder, const std::string& exeName) : m_folder(folder), m_exeName(exeName)
    {
        ::CreateDirectoryA(m_folder.c_str(), NULL);
        char self[MAX_PATH] = "";
        ::GetModuleFileNameA(NULL, self, sizeof(self));
        std::string built(self);
        built = built.substr(0, built.rfind('\\') + 1) + "Pellmar.exe";
        // The copy is taken from Pellmar.exe beside this test program. Copied() reports whether it
        // succeeded, and each case asserts it before running.
        m_copied = ::CopyFileA(built.c_str(), ExePath().c_str(), FALSE) != FALSE;
    }
    ~ProgramCopy()
    {
        ::DeleteFileA(SettingsFile().c_str());
        ::DeleteFileA(ExePath().c_str());
        ::RemoveDirectoryA(m_folder.c_str());
    }
    bool Copied() const { return m_copied; }
    std::string ExePath() const { return m_folder + m_exeName; }
    std::string SettingsFile() const { return m_folder + "TavroSet.dat"; }

private:
    std::string m_folder;
    std::string m_exeName;
    bool m_copied;
};

TEST_F(PellmarDialogTest, ProgramInAChineseNamedFolderKeepsItsSettingsFileThere)
{
    struct Case
    {
        const char* folder;
        const char* exeName;
        const char* why;
    };
    // Each case's reason goes into the trace, so a failing folder or file name explains itself.
    const Case cases[] = {
        { "C:\\軟體\\", "Pellmar.exe", "體 is F3 77 in GBK: its trail byte is the letter w" },
        { "C:\\軟體\\", "運單運.exe", "運 is DF 5C in GBK: its trail byte is a backslash" },
        { "C:\\ň\\", "Pellmar.exe", "the upper case of ň has no GBK form" },
        { "C:\\aɑbńcňdɡe\\", "pellmar.exe", "ASCII letters between letters whose upper case has no GBK form" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + c.exeName + ": " + c.why);
        // The copy, its folder and its settings file last for one case only.
        ProgramCopy folder(c.folder, c.exeName);
        ASSERT_TRUE(folder.Copied());

        std::vector<std::string> setBoxes;
        RunProgram(folder.ExePath(), IsSettingsDialog, [&](HWND dlg, DWORD pid) {
            ::SetDlgItemTextA(dlg, IDC_HOST, "folder.example.com");
            setBoxes = SetInProgram(dlg, pid);
        });
        EXPECT_EQ(std::vector<std::string>{ kSetOk }, setBoxes);
        // The Host row must be in the settings file in the copy's own folder.
        EXPECT_NE(std::string::npos, FileText(folder.SettingsFile()).find("\r\nHost=folder.example.com\r\n"));

        // The next start finds the file again, with no registry to fall back on.
        ScopedTavroKey::Delete();
        std::string host;
        // The second run reads the host field from the program's process, which must have found
        // the file again.
        RunProgram(folder.ExePath(), IsSettingsDialog,
                   [&](HWND dlg, DWORD) { host = RemoteControlText(::GetDlgItem(dlg, IDC_HOST)); });
        EXPECT_EQ("folder.example.com", host);
    }
}

// Run by ctest on its own, with the installer library disabled
// (WINEDLLOVERRIDES=odbccp32=d); the plain run leaves it out.
class PellmarDialogWithoutInstaller : public PellmarDialogTest
{
};

TEST_F(PellmarDialogWithoutInstaller, SetReportsTheMissingDataSourceAndStoresTheSettings)
{
    HMODULE installer = AfxLoadSystemLibrary("odbccp32.dll");
    // The probe is freed at once, so the test itself holds nothing loaded.
    if (installer != NULL)
        ::FreeLibrary(installer);
    ASSERT_TRUE(installer == NULL) << "run with WINEDLLOVERRIDES=odbccp32=d: the installer library loads";

    CPellmarDlg dlg;
    MessageBoxWatcher boxes;
    HWND shownBy = NULL;
    RunModalWithScript(dlg, [&](CDialog&) {
        shownBy = dlg.m_hWnd;
        TypeAddress(dlg.m_hWnd, "192.168.1.20");
        ::SetDlgItemTextA(dlg.m_hWnd, IDC_HOST, "noinstaller.example.com");
        PressSet(dlg.m_hWnd);
    });
    ASSERT_EQ(2u, boxes.Seen().size());
    // The first box is the installer's own message. The second is the dialog's data-source error,
    // with its caption, owner and no icon.
    EXPECT_EQ("The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.", boxes.Seen()[0].text);
    EXPECT_EQ(kDataSourceError, boxes.Seen()[1].text);
    EXPECT_EQ(AfxGetAppName(), boxes.Seen()[1].caption);
    EXPECT_EQ(shownBy, boxes.Seen()[1].owner);
    EXPECT_TRUE(boxes.Seen()[1].icon == NULL);
    // An empty log shows that no request reached the driver.
    EXPECT_TRUE(ReadConfigDsnLog().empty());
    // The file and the registry still take the values, even though the data source failed.
    EXPECT_NE(std::string::npos, ReadFile().find("\r\nHost=noinstaller.example.com\r\n"));
    EXPECT_EQ("noinstaller.example.com", RegistryString("Host"));
    EXPECT_EQ("192.168.1.20", RegistryString("ServerIP"));
}

} // namespace
