// The wizard's start: what it registers and writes, and how its window opens.
#include "DorvaneDlg.h"
#include "RegistryKey.h"
#include "LocalDataSource.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// These are the five attributes, in order, that the wizard's ODBC request must carry for the local
// data source; they are the same entries that BuildLocalAttributeList packs below.
const std::vector<std::string> kLocalAttributes = {
    "DSN=tavro", "SERVER=(local)", "NETWORK=(default)", "ADDRESS=(default)", "DATABASE=tavro",
};

class DorvaneStartTest : public ::testing::Test
{
protected:
    // Emptying the ConfigDSN log before each test lets it count only the registrations made by its
    // own dialogs.
    void SetUp() override { ClearConfigDsnLog(); }
    ScopedTavroKey m_key;
};

// Reads a value's type and bytes straight from the registry.
bool QueryValue(const char* name, DWORD* type, std::string* data)
{
    // Reads through the raw registry API so that the stored type comes back as well; a missing key
    // or value returns false.
    HKEY h;
    if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    char buf[512];
    DWORD size = sizeof(buf);
    LONG status = ::RegQueryValueExA(h, name, NULL, type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(h);
    if (status != ERROR_SUCCESS)
        return false;
    data->assign(buf, size);
    return true;
}

TEST(LocalAttributeList, HoldsFiveEntriesIn77Bytes)
{
    char buf[kLocalAttributeBufferSize];
    // Filling with 'x' lets the loop below confirm that every byte after the list is set to zero.
    std::memset(buf, 'x', sizeof(buf));
    BuildLocalAttributeList(buf);
    // With their NULs the entries take 10, 15, 18, 18 and 15 bytes, 76 in all, and the literal's
    // own closing NUL makes 77.
    const char expected[] = "DSN=tavro\0SERVER=(local)\0NETWORK=(default)\0ADDRESS=(default)\0DATABASE=tavro\0";
    ASSERT_EQ(77u, sizeof(expected));   // with the closing NUL of the literal: the list's end mark
    EXPECT_EQ(0, std::memcmp(expected, buf, sizeof(expected)));
    for (size_t i = sizeof(expected); i < sizeof(buf); ++i)
        EXPECT_EQ(0, buf[i]) << i;
}

TEST_F(DorvaneStartTest, FirstStartCreatesTheKeyAndRegistersTheLocalDataSource)
{
    CDorvaneDlg dlg;
    BOOL initResult = FALSE;
    // The script runs only once the dialog is open, so initResult shows that start-up reached the
    // window.
    RunModalWithScript(dlg, [&](CDialog&) { initResult = TRUE; });
    EXPECT_TRUE(initResult);

    DWORD type = 0;
    std::string data;
    ASSERT_TRUE(QueryValue("ServerIP", &type, &data));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    // A single NUL is an empty REG_SZ: when the key did not exist at start, the address is written
    // back empty.
    EXPECT_EQ(std::string(1, '\0'), data) << "an empty address: the key did not exist";
    ASSERT_TRUE(QueryValue("ServerPort", &type, &data));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
    ASSERT_EQ(4u, data.size());
    DWORD port;
    std::memcpy(&port, data.data(), 4);
    // ServerPort is stored as a four-byte double word holding 30015.
    EXPECT_EQ(30015u, port);

    std::vector<ConfigDsnRequest> requests = ReadConfigDsnLog();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("SQL Server", requests[0].driver);
    EXPECT_EQ(ODBC_ADD_DSN, requests[0].request) << "the installer hands the driver an add request";
    EXPECT_EQ(ODBC_SYSTEM_DSN, requests[0].configMode);
    EXPECT_EQ(kLocalAttributes, requests[0].attributes);

    // Every start registers again.
    CDorvaneDlg again;
    RunModalWithScript(again, [](CDialog&) {});
    // A second dialog adds a second request to the log instead of skipping the registration.
    EXPECT_EQ(2u, ReadConfigDsnLog().size());
}

TEST_F(DorvaneStartTest, ServerAddressIsWrittenBackAsLoaded)
{
    struct Case { const char* stored; const char* written; };
    const Case cases[] = {
        { NULL, "127.0.0.1" },          // key present without the value
        { "10.1.2.3", "10.1.2.3" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // Each case starts from a deleted key, so the key holds only what the inner block writes.
        ScopedTavroKey::Delete();
        {
            CRegistryKey key;
            ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", FALSE));
            // In the NULL case the key is opened but ServerIP is left absent.
            if (c.stored)
                key.WriteString("ServerIP", c.stored);
        }
        CDorvaneDlg dlg;
        RunModalWithScript(dlg, [](CDialog&) {});
        DWORD type = 0;
        std::string data;
        ASSERT_TRUE(QueryValue("ServerIP", &type, &data));
        // Without a stored address, the loaded loopback address is what gets written, unlike the
        // empty address written when the key itself was missing.
        EXPECT_STREQ(c.written, data.c_str());
    }
}

TEST_F(DorvaneStartTest, WindowOpensAtTheDataSourceStep)
{
    CDorvaneDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND h = dlg.m_hWnd;
        EXPECT_EQ("第二步：设置SQL数据源参数", WindowText(::GetDlgItem(h, IDC_CAPTION)));
        EXPECT_EQ("设  置", WindowText(::GetDlgItem(h, IDC_APPLY)));
        EXPECT_EQ("快递管理系统服务器设置！", WindowText(h));
        // On step 2 both Prev and Next are disabled, and Apply is the only one of the three that
        // is enabled.
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_PREV)));
        EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_NEXT)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDC_APPLY)));
        EXPECT_EQ(2, dlg.m_nStep);
        EXPECT_TRUE(dlg.m_pageDataSource.IsWindowVisible());
        EXPECT_FALSE(dlg.m_pageDatabaseInit.IsWindowVisible());
        EXPECT_FALSE(dlg.m_pageUrl.IsWindowVisible());

        // The pages lie on the page frame.
        RECT frame, page;
        ::GetWindowRect(::GetDlgItem(h, IDC_PAGE_FRAME), &frame);
        ::GetWindowRect(dlg.m_pageDataSource.m_hWnd, &page);
        // The shown page's window rectangle matches the IDC_PAGE_FRAME control on all four sides.
        EXPECT_EQ(frame.left, page.left);
        EXPECT_EQ(frame.top, page.top);
        EXPECT_EQ(frame.right, page.right);
        EXPECT_EQ(frame.bottom, page.bottom);

        // The defaults, with the default-password setting.
        EXPECT_STREQ("tavro", dlg.m_strDsn);
        EXPECT_STREQ("sa", dlg.m_strLogin);
        EXPECT_EQ(1433u, dlg.m_nSQLPort);
        CString password;
        password.LoadString(IDS_DEFAULT_PASSWORD);
        // The default password comes from a four-character string resource, and the dialog holds
        // exactly that text.
        EXPECT_EQ(4, password.GetLength());
        EXPECT_STREQ(password, dlg.m_strPassword);
        EXPECT_STREQ("tavro", dlg.m_pageDataSource.m_strDsn);
    });
}

TEST_F(DorvaneStartTest, StepNavigationShowsTheDatabaseInitialisationStep)
{
    CDorvaneDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND h = dlg.m_hWnd;
        // Showing step 3 changes the caption, the Apply text and Prev's state, and swaps which
        // page is visible.
        dlg.ShowStep(3);
        EXPECT_EQ(3, dlg.m_nStep);
        EXPECT_EQ("第四步：建立数据源基本数据", WindowText(::GetDlgItem(h, IDC_CAPTION)));
        EXPECT_EQ("完  成", WindowText(::GetDlgItem(h, IDC_APPLY)));
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(h, IDC_PREV)));
        EXPECT_FALSE(dlg.m_pageDataSource.IsWindowVisible());
        EXPECT_TRUE(dlg.m_pageDatabaseInit.IsWindowVisible());

        dlg.ShowStep(7);    // no such step: nothing changes
        EXPECT_EQ(3, dlg.m_nStep);

        ::SendMessageA(::GetDlgItem(h, IDC_PREV), BM_CLICK, 0, 0);
        // Clicking Prev on step 3 goes back to step 2 and restores that step's caption.
        EXPECT_EQ(2, dlg.m_nStep);
        EXPECT_EQ("第二步：设置SQL数据源参数", WindowText(::GetDlgItem(h, IDC_CAPTION)));
    });
}

// What the timer that answers the about box saw during one system command.
struct AboutBoxRound
{
    // The timer callback sets this flag, and the wait loop below stops on it.
    bool timerRan;
    HWND box;           // the about box found open, or NULL
};
// This is a global because a thread timer's callback receives only the timer id and has no pointer
// to carry the test's state.
AboutBoxRound g_aboutRound;

// Finds the about box and ends it as its close box would: it has no button.
void CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    ::KillTimer(NULL, idEvent);
    g_aboutRound.timerRan = true;
    // #32770 is the standard dialog class, so the search finds the about box by its title.
    g_aboutRound.box = ::FindWindowA("#32770", "关于服务器设置");
    if (g_aboutRound.box)
        ::PostMessageA(g_aboutRound.box, WM_CLOSE, 0, 0);
}

TEST_F(DorvaneStartTest, AboutBoxOpensForEverySystemCommandOfItsRange)
{
    CDorvaneDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        HMENU sys = ::GetSystemMenu(dlg.m_hWnd, FALSE);
        char item[64] = "";
        ::GetMenuStringA(sys, IDM_ABOUTBOX, item, sizeof(item), MF_BYCOMMAND);
        EXPECT_STREQ("关于Dorvane(&A)...", item);

        struct Case { UINT id; bool opens; };
        std::vector<Case> cases;
        // IDs 0x0010 to 0x001F differ from 0x0010 only in the low four bits, and every one of them
        // must open the box; 0x000F and 0x0020, just outside that range, must not.
        for (UINT id = 0x0010; id <= 0x001F; ++id)
            cases.push_back({ id, true });
        cases.push_back({ 0x000F, false });
        cases.push_back({ 0x0020, false });
        for (const Case& c : cases) {
            SCOPED_TRACE(c.id);
            // The state is reset for each case so that a box found in an earlier round cannot
            // count for this one.
            g_aboutRound = AboutBoxRound();
            ::SetTimer(NULL, 0, 1, CloseAboutBox);
            // An about box runs its own loop, in which the timer closes it.
            ::SendMessageA(dlg.m_hWnd, WM_SYSCOMMAND, c.id, 0);
            // Without one, the timer runs here.
            for (DWORD start = ::GetTickCount(); !g_aboutRound.timerRan && ::GetTickCount() - start < 5000;) {
                // When no about box runs its own loop, the timer message is dispatched here, and
                // five seconds bound the wait.
                PumpMessages();
                ::Sleep(1);
            }
            // If the timer had never fired, box would stay NULL and a case that must not open the
            // box would pass without proof.
            ASSERT_TRUE(g_aboutRound.timerRan);
            if (c.opens) {
                EXPECT_TRUE(g_aboutRound.box != NULL) << "the about box opened";
                EXPECT_FALSE(::IsWindow(g_aboutRound.box)) << "and was closed";
            } else {
                EXPECT_TRUE(g_aboutRound.box == NULL) << "no about box";
            }
        }
    });
}

TEST_F(DorvaneStartTest, DatabaseInitDoneReportsAndEnablesTheButtonAgain)
{
    CDorvaneDlg dlg;
    MessageBoxWatcher boxes;
    RunModalWithScript(dlg, [&](CDialog&) {
        dlg.m_pageDatabaseInit.m_btnCreate.EnableWindow(FALSE);
        // The wParam and lParam values are arbitrary, and the handler answers 1.
        LRESULT r = ::SendMessageA(dlg.m_hWnd, WM_DATABASE_INIT_DONE, 1234, 5678);
        EXPECT_EQ(1, r);
        // The handler re-enables the Create button that the test disabled.
        EXPECT_TRUE(dlg.m_pageDatabaseInit.m_btnCreate.IsWindowEnabled());
    });
    // Exactly one message box reports the finished initialisation, with the application's name as
    // its caption and no icon recorded.
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ("Database init OK!", boxes.Seen()[0].text);
    EXPECT_EQ(AfxGetAppName(), boxes.Seen()[0].caption);
    EXPECT_TRUE(boxes.Seen()[0].icon == NULL);
}

TEST_F(DorvaneStartTest, ReadOnlyKeyStopsTheWritesButTheWindowOpens)
{
    // With writes to the key refused, start-up still opens the window, and neither ServerIP nor
    // ServerPort is stored.
    ScopedReadOnlyTavroKey readOnly;
    ASSERT_TRUE(readOnly.IsReadOnly());
    CDorvaneDlg dlg;
    bool opened = false;
    RunModalWithScript(dlg, [&](CDialog&) {
        opened = ::IsWindowVisible(dlg.m_hWnd) != FALSE;
        EXPECT_EQ("设  置", WindowText(::GetDlgItem(dlg.m_hWnd, IDC_APPLY)));
    });
    EXPECT_TRUE(opened);
    DWORD type;
    std::string data;
    EXPECT_FALSE(QueryValue("ServerIP", &type, &data)) << "nothing written";
    EXPECT_FALSE(QueryValue("ServerPort", &type, &data));
}

} // namespace
