// The wizard's apply at the data-source step, driven through its real window
// against the PostgreSQL server that plays the system's database.
// Before windows.h, which would bring in the older sockets header.
#include <winsock2.h>

#include "DorvaneDlg.h"
#include "ConnectionString.h"
#include "RegistryKey.h"
#include "OdbcTestSupport.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

// Memory running out at one place: while a function is named here, every
// allocation made with that function on the call stack fails as when the
// heap is exhausted. The whole test program allocates through this.
namespace {
// Function-table entry whose callers get failed allocations; NULL turns the trap off.
PRUNTIME_FUNCTION g_pFailingFunction = NULL;
// Counts thrown allocations so a test can prove the trap fired.
int g_nFailedAllocations = 0;

// Captures up to 64 return addresses, skipping this function's own frame, and reports whether any
// of them lies inside pFunction; callers deeper than 64 frames are not seen.
bool CalledFrom(PRUNTIME_FUNCTION pFunction)
{
    void* frames[64];
    USHORT n = ::RtlCaptureStackBackTrace(1, 64, frames, NULL);
    for (USHORT i = 0; i < n; ++i) {
        DWORD64 imageBase = 0;
        // Every address inside a function maps to the same function-table entry, so comparing the
        // entry pointers tells whether this frame is in pFunction.
        if (::RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(frames[i]), &imageBase, NULL) == pFunction)
            return true;
    }
    return false;
}
} // namespace

// Replaces the global operator new for the whole program, so every allocation through it passes
// the stack check while the trap is set.
void* operator new(std::size_t size)
{
    if (g_pFailingFunction != NULL && CalledFrom(g_pFailingFunction)) {
        ++g_nFailedAllocations;
        throw std::bad_alloc();
    }
    // A request for zero bytes asks for one, so each call still returns a distinct non-null
    // pointer.
    void* p = std::malloc(size ? size : 1);
    // Real exhaustion throws too, as the standard operator new does.
    if (p == NULL)
        throw std::bad_alloc();
    return p;
}

namespace {

// Makes the allocations inside CDatabase::OpenEx fail for the life of the object.
class ScopedOutOfMemoryWhileOpening
{
public:
    // Finds OpenEx's function-table entry: a GCC extension turns the member pointer, bound to a
    // throwaway object, into a plain code address, which is then looked up.
    ScopedOutOfMemoryWhileOpening()
    {
        CDatabase db;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
        void* pOpenEx = reinterpret_cast<void*>(db.*(&CDatabase::OpenEx));
#pragma GCC diagnostic pop
        DWORD64 imageBase = 0;
        // The counter is cleared before arming, so it counts only failures from this object's
        // lifetime.
        g_nFailedAllocations = 0;
        g_pFailingFunction = ::RtlLookupFunctionEntry(reinterpret_cast<DWORD64>(pOpenEx), &imageBase, NULL);
    }
    // Disarms on destruction so later allocations, including the test's own checks, succeed again.
    ~ScopedOutOfMemoryWhileOpening() { g_pFailingFunction = NULL; }
    // False when the lookup found no table entry for OpenEx, in which case nothing would fail.
    bool Armed() const { return g_pFailingFunction != NULL; }
};

// A password that the rule accepts and that needs the connection string's quoting.
const char kStrongPassword[] = "Str0ng;{Pass}=word";

// Texts of the boxes the apply shows, compared whole against what the watcher recorded.
const char kCannotConnect[] = "数据源无法连接，未能设置。";
const char kProbeFailed[] = "数据源连接连接端口测试失败。";
const char kSysDictFound[] = "数据源连接数据设置成功。\r\n并通过读写测试。";
const char kSysDictMissing[] = "数据源连接数据已经设置。\r\n并通过连接测试。\r\n未能检测到本系统表及程序...";
const char kNotStored[] = "注册表打开错误，设置未完成。";

// Port of the database server the tests run against, read as text from TAVRO_PG_PORT.
std::string DatabasePort() { return GetEnv("TAVRO_PG_PORT"); }

// What the user typed into the data-source page.
struct Entry
{
    // The three fields hold the typed texts; the port is text so that out-of-range and unparseable
    // entries can be typed.
    std::string login;
    std::string password;
    std::string port;
};

class DataSourceStepTest : public ::testing::Test
{
protected:
    // The fixture's own marker table is put aside while these tests choose
    // what the catalog holds, and put back afterwards.
    void SetUp() override
    {
        // The rename comes before the drops; in the other order the drops would remove the
        // fixture's own table.
        ExecSql("ALTER TABLE \"SYS_DICT\" RENAME TO sys_dict_put_aside");
        DropMarkerTables();
    }
    void TearDown() override
    {
        // Drops come first so that a "SYS_DICT" a test left behind does not block renaming the
        // fixture's table back.
        DropMarkerTables();
        ExecSql("ALTER TABLE sys_dict_put_aside RENAME TO \"SYS_DICT\"");
    }

    static void DropMarkerTables()
    {
        // Drops each object a test here creates; CASCADE on schema other also removes the table
        // made inside it.
        for (const char* drop : { "DROP VIEW IF EXISTS \"SYS_DICT\"", "DROP TABLE IF EXISTS \"SYS_DICT\"",
                                  "DROP TABLE IF EXISTS sys_dict", "DROP TABLE IF EXISTS \"SYS_DICT_OLD\"",
                                  "DROP TABLE IF EXISTS \" SYS_DICT\"", "DROP SCHEMA IF EXISTS other CASCADE" })
            ExecSql(drop);
    }

    // Starts the wizard, fills the page, presses apply; returns the boxes shown.
    std::vector<SeenMessageBox> Apply(const Entry& entry, CDorvaneDlg* pDlg = nullptr)
    {
        // The watcher exists before the dialog runs, so every box from the whole run is recorded.
        MessageBoxWatcher boxes;
        CDorvaneDlg local;
        // A caller-supplied dialog lets a test read its members after the run.
        CDorvaneDlg& dlg = pDlg ? *pDlg : local;
        RunModalWithScript(dlg, [&](CDialog&) {
            HWND page = dlg.m_pageDataSource.m_hWnd;
            ::SetDlgItemTextA(page, IDC_LOGIN, entry.login.c_str());
            ::SetDlgItemTextA(page, IDC_PASSWORD, entry.password.c_str());
            ::SetDlgItemTextA(page, IDC_SQLPORT, entry.port.c_str());
            ::SendMessageA(::GetDlgItem(dlg.m_hWnd, IDC_APPLY), BM_CLICK, 0, 0);
            // Read after the click, so tests see whether the apply rewrote the edit.
            m_pageShowsPort = WindowText(::GetDlgItem(page, IDC_SQLPORT));
        });
        // Boxes come back in the order they were shown.
        return boxes.Seen();
    }

    static std::vector<std::string> Texts(const std::vector<SeenMessageBox>& boxes)
    {
        std::vector<std::string> texts;
        for (const SeenMessageBox& b : boxes)
            texts.push_back(b.text);
        return texts;
    }

    // True when the named value in SOFTWARE\TAVRO can be read as binary into 256 bytes; an
    // unopenable key counts as not stored.
    static bool Stored(const char* name)
    {
        CRegistryKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) != ERROR_SUCCESS)
            return false;
        BYTE buf[256];
        DWORD size = sizeof(buf);
        return key.ReadBinary(name, buf, &size) == ERROR_SUCCESS;
    }

    // Returns 0 when the key or the value is missing, so 0 means no port was stored.
    static DWORD StoredPort()
    {
        CRegistryKey key;
        DWORD port = 0;
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) == ERROR_SUCCESS)
            key.ReadDword("SQLPort", port);
        return port;
    }

    ScopedTavroKey m_key;
    std::string m_pageShowsPort;
};

TEST(PasswordRule, NeedsThirteenBytesOfFourKinds)
{
    struct Case { const char* password; bool strong; };
    // The limit is 13 bytes covering digits, lower case, upper case and other bytes: "密码很安全Ab1" is
    // 5 Chinese characters at two bytes each plus 3, giving 13, while "密码Ab1" gives 7.
    const Case cases[] = {
        { "Abcdefgh1!23", false },           // 12 bytes of all four kinds
        { "Abcdefgh1!234", true },           // 13
        { "abcdefghijklmnopqrstuvwxyz0123456789ABC", false },   // letters and digits only
        { "ABCDEFGH1!234", false },          // no lower case
        { "密码很安全Ab1", true },            // Chinese characters are other bytes, two each
        { "密码Ab1", false },                 // 7 bytes
        { "2580", false },                   // the default password
        { "", false },
    };
    CDorvaneDlg dlg;
    for (const Case& c : cases)
        EXPECT_EQ(c.strong, dlg.IsStrongPassword(c.password) != FALSE) << c.password;
}

TEST(ConnectionStringValue, QuotesOnlyWhatCouldChangeTheAttributes)
{
    struct Case { const char* value; const char* written; };
    // Braces are added for ';', '=', braces, or a leading or trailing blank, and each '}' inside
    // is doubled: "{x}" becomes '{', '{', 'x', "}}" and a closing '}'.
    const Case cases[] = {
        { "sa", "sa" },
        { "Pass word", "Pass word" },
        { "", "" },
        { "sa;DATABASE=postgres", "{sa;DATABASE=postgres}" },
        { "a}b", "{a}}b}" },
        { "{x}", "{{x}}}" },
        { " lead", "{ lead}" },
        { "trail ", "{trail }" },
        { "k=v", "{k=v}" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(c.written, ConnectionStringValue(c.value)) << c.value;
}

TEST(MarkerTableName, MatchesInAnyLetterCaseAndNothingElse)
{
    // The record-field exchange cuts a name at 255 bytes, which can leave the
    // lead byte of a double-byte character at its end.
    const std::string cutAfterLeadByte = std::string(246, 'x') + "sys_dict\x81";
    // cutAfterLeadByte is 246 + 8 + 1 = 255 bytes, ending in a lone lead byte right after
    // "sys_dict".
    struct Case { std::string name; bool marker; };
    const Case cases[] = {
        { "SYS_DICT", true },
        { "sys_dict", true },
        { "Sys_Dict", true },
        { "SYS_DICT_OLD", false },
        { " SYS_DICT", false },
        { "sys_dict\x81", false },           // a lone lead byte is a byte of its own
        { cutAfterLeadByte, false },
        { "", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.marker, IsSysDictTableName(CString(c.name.c_str())) != FALSE) << c.name.size() << " bytes";
}

TEST(MarkerTableName, UpperCasingStaysInsideTheNameAndKeepsDoubleByteCharacters)
{
    // A 255-byte name ending in a lone lead byte, with lower-case letters
    // planted right behind its terminator in the same buffer.
    CString name;
    // 300 'a' bytes with a lead byte at 254; releasing at 255 puts the terminator at 255 and
    // leaves bytes 256 to 299 as 'a'.
    char* p = name.GetBufferSetLength(300);
    std::memset(p, 'a', 300);
    p[254] = '\x81';
    name.ReleaseBuffer(255);
    name.MakeUpper();
    p = name.GetBuffer(0);
    EXPECT_EQ(255, name.GetLength());
    EXPECT_EQ(std::string(254, 'A') + "\x81", std::string(p, 255));
    EXPECT_EQ('\0', p[255]);
    // 44 = 300 - 256, the planted bytes behind the terminator, which must stay lower case.
    EXPECT_EQ(std::string(44, 'a'), std::string(p + 256, 44)) << "nothing behind the terminator changes";

    // Trail bytes in the range of ASCII letters belong to their character.
    struct Case { const char* text; const char* upper; };
    // The 's' right after 0x81 is that character's trail byte and stays as it is, while the
    // following "ys" is upper-cased; a lead byte at the very end has no trail and is kept.
    const Case cases[] = {
        { "\x81sys", "\x81sYS" },           // 0x81 0x73 is one character
        { "数据表sys_dict", "数据表SYS_DICT" },
        { "sys\x81", "SYS\x81" },
    };
    for (const Case& c : cases) {
        CString text(c.text);
        text.MakeUpper();
        EXPECT_STREQ(c.upper, text) << c.text;
    }
}

TEST_F(DataSourceStepTest, WeakPasswordShowsTheRuleAndDoesNothingElse)
{
    CDorvaneDlg dlg;
    // The password is trimmed to "Abcdefgh1!2", 11 bytes, so it is refused before any connection
    // is tried.
    std::vector<SeenMessageBox> boxes = Apply({ "sa", "  Abcdefgh1!2  ", DatabasePort() }, &dlg);
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("密码安全警示：", boxes[0].caption);
    EXPECT_EQ(0u, boxes[0].text.find("数据库密码不符合安全规则。\r\n━━━━━━━━━━━━━━━━━━━\r\n"));
    EXPECT_NE(std::string::npos, boxes[0].text.find("\r\n  数字、小写字母、大写字母、标点符号\r\n"));
    EXPECT_TRUE(boxes[0].icon == NULL);
    EXPECT_STREQ("Abcdefgh1!2", dlg.m_strPassword) << "trimmed, and refused";
    EXPECT_TRUE(dlg.m_strConnect.IsEmpty()) << "no connection attempt";
    EXPECT_FALSE(Stored("Item2"));
}

TEST_F(DataSourceStepTest, WrongPasswordCannotConnectAndStoresNothing)
{
    // A password that fails the login shows one box and leaves no login, password or port stored.
    std::vector<SeenMessageBox> boxes = Apply({ "sa", "Wr0ng!Password", DatabasePort() });
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(kCannotConnect, boxes[0].text);
    EXPECT_EQ("提示：", boxes[0].caption);
    EXPECT_FALSE(Stored("Item1"));
    EXPECT_FALSE(Stored("Item2"));
    EXPECT_EQ(0u, StoredPort());
}

TEST_F(DataSourceStepTest, MarkerTableInAnyCaseAndSchemaCountsAsFound)
{
    ScopedSaPassword password(kStrongPassword);
    // A quoted upper-case table, an unquoted lower-case one, a mixed-case table in another schema
    // and a view each count as the marker.
    const char* tables[] = {
        "CREATE TABLE \"SYS_DICT\" (id int)",
        "CREATE TABLE sys_dict (id int)",
        "CREATE SCHEMA IF NOT EXISTS other; CREATE TABLE other.\"Sys_Dict\" (id int)",
        "CREATE VIEW \"SYS_DICT\" AS SELECT 1 AS id",
    };
    for (const char* create : tables) {
        SCOPED_TRACE(create);
        std::string error;
        ASSERT_TRUE(ExecSql(create, &error)) << error;
        // Called before each apply, so the Stored checks after it concern that apply alone.
        ScopedTavroKey::Delete();
        std::vector<SeenMessageBox> boxes = Apply({ "sa", kStrongPassword, DatabasePort() });
        EXPECT_EQ(std::vector<std::string>{ kSysDictFound }, Texts(boxes));
        EXPECT_TRUE(Stored("Item1") && Stored("Item2") && Stored("Item5"));
        // The stored port is the number typed, parsed from the same environment text.
        EXPECT_EQ(static_cast<DWORD>(std::atoi(DatabasePort().c_str())), StoredPort());
        DropMarkerTables();
    }

    // The next start shows the stored login and port.
    CDorvaneDlg next;
    // A fresh dialog shows the stored login and port and holds the stored password.
    RunModalWithScript(next, [&](CDialog&) {
        EXPECT_EQ(DatabasePort(), WindowText(::GetDlgItem(next.m_pageDataSource.m_hWnd, IDC_SQLPORT)));
        EXPECT_EQ("sa", WindowText(::GetDlgItem(next.m_pageDataSource.m_hWnd, IDC_LOGIN)));
        EXPECT_STREQ(kStrongPassword, next.m_strPassword);
    });
}

TEST_F(DataSourceStepTest, NamesThatOnlyLookLikeTheMarkerDoNotCount)
{
    ScopedSaPassword password(kStrongPassword);
    // A name with a suffix and a name with a leading blank are both near misses, so the not-found
    // message appears, yet the settings are still stored.
    ASSERT_TRUE(ExecSql("CREATE TABLE \"SYS_DICT_OLD\" (id int); CREATE TABLE \" SYS_DICT\" (id int)"));
    std::vector<SeenMessageBox> boxes = Apply({ "sa", kStrongPassword, DatabasePort() });
    EXPECT_EQ(std::vector<std::string>{ kSysDictMissing }, Texts(boxes));
    EXPECT_TRUE(Stored("Item2")) << "stored all the same";
}

TEST_F(DataSourceStepTest, PortOutsideTheRangeIsReplacedBy1433)
{
    ScopedSaPassword password(kStrongPassword);
    ASSERT_TRUE(ExecSql("CREATE TABLE \"SYS_DICT\" (id int)"));
    struct Case { const char* typed; DWORD used; bool probeFails; };
    // 1024 and 65535 are the ends kept as typed; one past either end is replaced by 1433, and each
    // case expects the probe-failure box before the found box.
    const Case cases[] = {
        { "1023", 1433, true },
        { "65536", 1433, true },
        { "1024", 1024, true },
        { "65535", 65535, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CDorvaneDlg dlg;
        std::vector<SeenMessageBox> boxes = Apply({ "sa", kStrongPassword, c.typed }, &dlg);
        EXPECT_EQ(c.used, dlg.m_nSQLPort);
        EXPECT_EQ(c.used, StoredPort());
        EXPECT_EQ(c.typed, m_pageShowsPort) << "the page still shows what was typed";
        EXPECT_EQ((std::vector<std::string>{ kProbeFailed, kSysDictFound }), Texts(boxes));
    }
}

TEST_F(DataSourceStepTest, PortTextThatDoesNotParseKeepsTheEarlierPort)
{
    ScopedSaPassword password(kStrongPassword);
    CDorvaneDlg dlg;
    // "80a" does not parse: its prompt comes first, the member keeps the page's earlier 1433, and
    // since this test creates no marker the last box is the not-found one.
    std::vector<SeenMessageBox> boxes = Apply({ "sa", kStrongPassword, "80a" }, &dlg);
    ASSERT_GE(boxes.size(), 2u);
    EXPECT_EQ("“请填入一个正整数。”", boxes[0].text);
    EXPECT_EQ(1433u, dlg.m_nSQLPort) << "the page's earlier port";
    EXPECT_EQ(kSysDictMissing, boxes.back().text);
}

TEST_F(DataSourceStepTest, LoginCannotAddAttributes)
{
    ScopedSaPassword password(kStrongPassword);
    // Unquoted, this login would switch the database; quoted, it is no login at all.
    std::vector<SeenMessageBox> boxes = Apply({ "sa;DATABASE=postgres", kStrongPassword, DatabasePort() });
    // Quoted whole, the text is taken as one login that does not exist, so the connection fails.
    EXPECT_EQ(std::vector<std::string>{ kCannotConnect }, Texts(boxes));
}

TEST_F(DataSourceStepTest, PasswordTooLongToStoreIsReported)
{
    // 14 + 60 = 74 bytes, past the 64-byte limit named in the expected box.
    const std::string longPassword = "Long#Passw0rd-" + std::string(60, 'x');
    ScopedSaPassword password(longPassword);
    ASSERT_TRUE(ExecSql("CREATE TABLE \"SYS_DICT\" (id int)"));
    std::vector<SeenMessageBox> boxes = Apply({ "sa", longPassword, DatabasePort() });
    ASSERT_EQ(2u, boxes.size());
    // The too-long box comes first, and the apply still continues to its found box, storing Item5
    // but not Item2.
    EXPECT_EQ("帐号密码太长（超过64字节），未能保存。", boxes[0].text);
    EXPECT_EQ("提示：", boxes[0].caption);
    EXPECT_EQ(kSysDictFound, boxes[1].text);
    EXPECT_TRUE(Stored("Item5"));
    EXPECT_FALSE(Stored("Item2"));
}

TEST_F(DataSourceStepTest, CatalogFailureReachesTheDefaultErrorBoxAndStoresNothing)
{
    ScopedSaPassword password(kStrongPassword);
    // A table name that has no GBK form: the server cannot send the catalog
    // to this program, so reading it fails after the login has been proved.
    std::string error;
    // The table is made only for this apply; U& names the character by its code point.
    ASSERT_TRUE(ExecSql("CREATE TABLE U&\"\\+01F600\" (id int)", &error)) << error;
    std::vector<SeenMessageBox> boxes = Apply({ "sa", kStrongPassword, DatabasePort() });
    // The table is dropped before any assertion, so a failing check cannot leave it for later
    // tests.
    ExecSql("DROP TABLE U&\"\\+01F600\"");
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ(AfxGetAppName(), boxes[0].caption);
    EXPECT_FALSE(boxes[0].text.empty()) << "the driver's own message";
    EXPECT_NE(kSysDictMissing, boxes[0].text);
    EXPECT_FALSE(Stored("Item2"));
    EXPECT_EQ(0u, StoredPort());
}

TEST_F(DataSourceStepTest, ReadOnlyKeyStopsTheApplyWithTheRegistryError)
{
    ScopedSaPassword password(kStrongPassword);
    ASSERT_TRUE(ExecSql("CREATE TABLE \"SYS_DICT\" (id int)"));
    // The login succeeds but storing fails at once: one box, and nothing written to the key.
    ScopedReadOnlyTavroKey readOnly;
    ASSERT_TRUE(readOnly.IsReadOnly());
    CDorvaneDlg dlg;
    std::vector<SeenMessageBox> boxes = Apply({ "sa", kStrongPassword, DatabasePort() }, &dlg);
    EXPECT_TRUE(dlg.m_bConnected) << "the login was proved";
    ASSERT_EQ(1u, boxes.size()) << "no probe box, no result box";
    EXPECT_EQ(kNotStored, boxes[0].text);
    EXPECT_EQ("提示：", boxes[0].caption);
    EXPECT_TRUE(boxes[0].icon == NULL);
    for (const char* item : { "Item1", "Item2", "Item5" })
        EXPECT_FALSE(Stored(item)) << item;
    EXPECT_EQ(0u, StoredPort());
}

TEST_F(DataSourceStepTest, OutOfMemoryWhileOpeningCannotConnect)
{
    ScopedSaPassword password(kStrongPassword);
    ASSERT_TRUE(ExecSql("CREATE TABLE \"SYS_DICT\" (id int)"));
    std::vector<SeenMessageBox> boxes;
    CDorvaneDlg dlg;
    {
        // The trap covers only the apply; leaving the block disarms it before the checks run.
        ScopedOutOfMemoryWhileOpening outOfMemory;
        ASSERT_TRUE(outOfMemory.Armed());
        boxes = Apply({ "sa", kStrongPassword, DatabasePort() }, &dlg);
    }
    // Proves allocations inside OpenEx were actually refused, so the refusal is what stopped the
    // connection.
    EXPECT_GT(g_nFailedAllocations, 0);
    EXPECT_FALSE(dlg.m_bConnected);
    EXPECT_EQ(std::vector<std::string>{ kCannotConnect }, Texts(boxes));
    EXPECT_FALSE(Stored("Item2"));
    EXPECT_EQ(0u, StoredPort());
}

TEST_F(DataSourceStepTest, ProbeSeesAListenerAndMissesAClosedPort)
{
    WSADATA data;
    // 0x0002 requests sockets version 2.0.
    ASSERT_EQ(0, WSAStartup(0x0002, &data));
    SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = inet_addr("127.0.0.1");
    // Port 0 in the bound address lets the system choose a free port, which getsockname then reads
    // back.
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
    ASSERT_EQ(0, listen(listener, 1));
    int len = sizeof(addr);
    getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
    UINT open = ntohs(addr.sin_port);

    CDorvaneDlg dlg;
    // The probe succeeds while the listener is open and fails once it is closed.
    EXPECT_TRUE(dlg.ProbeLocalPort(open));
    closesocket(listener);
    EXPECT_FALSE(dlg.ProbeLocalPort(open));
    WSACleanup();
}

TEST_F(DataSourceStepTest, ApplyAtTheDatabaseInitialisationStepEndsTheWizardsLoop)
{
    CDorvaneDlg dlg;
    bool quitQueued = false;
    RunModalWithScript(dlg, [&](CDialog&) {
        // At step 3 the apply is expected to post WM_QUIT; it is peeked without removing it, so
        // the check sees it still queued.
        dlg.ShowStep(3);
        ::SendMessageA(::GetDlgItem(dlg.m_hWnd, IDC_APPLY), BM_CLICK, 0, 0);
        MSG msg;
        quitQueued = ::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
    });
    EXPECT_TRUE(quitQueued);
    // The quit message must not end the next test's dialog.
    MSG msg;
    // Removes each queued quit message, however many the apply posted.
    while (::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

} // namespace
