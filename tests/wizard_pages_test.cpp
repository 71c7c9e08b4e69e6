// The wizard's pages: the data-source page with its list of the machine's
// system data sources (the bench's real driver manager) and its exchange, the
// database-initialisation page's confirmation, and the URL page.
#include "DorvaneDlg.h"
#include "OdbcIniScope.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected text of the single message box the data-source page shows when the port edit holds text
// it does not accept; it is compared byte for byte with what MessageBoxWatcher records.
const char kUintPrompt[] = "“请填入一个正整数。”";

// Reads every item of a combo box in list order using its count and CB_GETLBTEXT. A count of zero
// gives an empty vector, and so does CB_ERR, since the loop never runs for a negative count.
std::vector<std::string> ComboItems(HWND hCombo)
{
    std::vector<std::string> items;
    int n = (int)::SendMessageA(hCombo, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < n; ++i) {
        // Each item is copied into a fixed 256-byte buffer, so data-source names used by these
        // tests must stay shorter than that.
        char buf[256] = "";
        ::SendMessageA(hCombo, CB_GETLBTEXT, i, (LPARAM)buf);
        items.push_back(buf);
    }
    return items;
}

// A visible top-level dialog that stands in for the wizard as a page's parent.
class PageHost
{
public:
    // Creates the dialog modeless with no owner and shows it, so a page created as its child is
    // visible and a message posted to Handle() has a live target.
    PageHost()
    {
        m_dlg.Create(IDD_ABOUTBOX, NULL);
        m_dlg.ShowWindow(SW_SHOW);
    }
    CDialog* Wnd() { return &m_dlg; }
    HWND Handle() const { return m_dlg.m_hWnd; }

private:
    CDialog m_dlg;
};

class WizardPagesTest : public ::testing::Test
{
protected:
    // Each test replaces this file's contents with WriteDataSources or Write before any page reads
    // the system data sources.
    OdbcIniScope m_systemDsns{ OdbcIniScope::SystemFile() };
    ScopedTavroKey m_key;   // the wizard writes its start values
};

// ---------------------------------------------------------------------------
// Data-source page

TEST_F(WizardPagesTest, NewDataSourcePageShowsItsDefaultsAndTheSortedSystemDataSources)
{
    // The names are written unsorted and in mixed case, and the page lists them sorted with case
    // ignored: "alpha local", "Mid", "tavro", "Zeta Reports".
    m_systemDsns.WriteDataSources({ "tavro", "Zeta Reports", "alpha local", "Mid" });
    MessageBoxWatcher boxes;
    PageHost host;
    CDataSourcePage page;
    ASSERT_TRUE(page.Create(IDD_PAGE_DATASOURCE, host.Wnd()));
    page.ShowWindow(SW_SHOW);
    HWND h = page.m_hWnd;

    EXPECT_EQ("sa", WindowText(::GetDlgItem(h, IDC_LOGIN)));
    EXPECT_EQ("", WindowText(::GetDlgItem(h, IDC_PASSWORD)));
    EXPECT_TRUE(::GetWindowLongA(::GetDlgItem(h, IDC_PASSWORD), GWL_STYLE) & ES_PASSWORD);
    EXPECT_EQ("1433", WindowText(::GetDlgItem(h, IDC_SQLPORT)));

    HWND combo = ::GetDlgItem(h, IDC_DSN);
    EXPECT_EQ(combo, page.m_comboDsn.m_hWnd);
    EXPECT_EQ("", WindowText(combo));
    // A page created outside the wizard has empty combo text and no selection; only the wizard's
    // refresh picks an item, as the next test shows.
    EXPECT_EQ(CB_ERR, ::SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ((std::vector<std::string>{ "alpha local", "Mid", "tavro", "Zeta Reports" }), ComboItems(combo));
    EXPECT_FALSE(::IsWindowEnabled(combo)) << "the list is shown, not used";
    EXPECT_TRUE(boxes.Seen().empty());

    // Members written after creation reach the controls only with a refresh.
    page.m_strLogin = "operator";
    page.m_nSQLPort = 2433;
    EXPECT_EQ("sa", WindowText(::GetDlgItem(h, IDC_LOGIN)));
    // UpdateData(FALSE) copies the members into the controls, so the port 2433 appears as the
    // decimal text "2433".
    EXPECT_TRUE(page.UpdateData(FALSE));
    EXPECT_EQ("operator", WindowText(::GetDlgItem(h, IDC_LOGIN)));
    EXPECT_EQ("2433", WindowText(::GetDlgItem(h, IDC_SQLPORT)));
}

TEST_F(WizardPagesTest, NoSystemDataSourceGivesAnEmptyListAndNoMessage)
{
    // An empty file means no data source at all; the page still fills in its defaults and shows no
    // box.
    m_systemDsns.Write("");
    MessageBoxWatcher boxes;
    PageHost host;
    CDataSourcePage page;
    ASSERT_TRUE(page.Create(IDD_PAGE_DATASOURCE, host.Wnd()));
    EXPECT_TRUE(ComboItems(page.m_comboDsn.m_hWnd).empty());
    EXPECT_EQ("sa", WindowText(::GetDlgItem(page.m_hWnd, IDC_LOGIN)));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(WizardPagesTest, WizardRefreshSelectsTheDataSourceByItsNamePrefix)
{
    struct Case
    {
        std::vector<std::string> dataSources;
        const char* shown;      // text of the combo box and what is read back
        bool selected;          // an item of the list is selected
    };
    // The wizard's name is matched as a case-insensitive prefix against the sorted list, and the
    // first match wins. In the first case "tavro" sorts before "tavro backup". In the second, the
    // stored case "TAVRO Backup" is shown. With no match, the name is placed in the combo text and
    // nothing is selected.
    const Case cases[] = {
        { { "tavro backup", "tavro" }, "tavro", true },         // the exact name sorts first
        { { "other", "TAVRO Backup" }, "TAVRO Backup", true },  // prefix, case ignored
        { { "other", "zz" }, "tavro", false },                  // the text as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        m_systemDsns.WriteDataSources(c.dataSources);
        CDorvaneDlg dlg;
        RunModalWithScript(dlg, [&](CDialog&) {
            CDataSourcePage& page = dlg.m_pageDataSource;
            HWND combo = ::GetDlgItem(page.m_hWnd, IDC_DSN);
            EXPECT_EQ(c.shown, WindowText(combo));
            LRESULT sel = ::SendMessageA(combo, CB_GETCURSEL, 0, 0);
            // CB_FINDSTRINGEXACT from index -1 searches the whole list, so the selection must be
            // the item whose full text equals the shown text.
            if (c.selected)
                EXPECT_EQ(::SendMessageA(combo, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)c.shown), sel);
            else
                EXPECT_EQ(CB_ERR, sel);
            EXPECT_EQ(std::string(dlg.m_strLogin), WindowText(::GetDlgItem(page.m_hWnd, IDC_LOGIN)));

            // A different value is set first, so a passing check proves UpdateData(TRUE) read the
            // combo's text back rather than keeping the member.
            page.m_strDsn = "before";
            EXPECT_TRUE(page.UpdateData(TRUE));
            EXPECT_STREQ(c.shown, page.m_strDsn);
        });
    }
}

TEST_F(WizardPagesTest, PortExchange)
{
    struct Case
    {
        const char* text;
        bool accepted;
        UINT value;     // when accepted
    };
    // Surrounding spaces and tabs are accepted. Empty text, letters, a minus sign and trailing
    // letters are each rejected.
    const Case cases[] = {
        { "  8080  ", true, 8080 },
        { "\t1433\t", true, 1433 },
        { "0", true, 0 },               // the page checks no range
        { "", false, 0 },
        { "abc", false, 0 },
        { "-1", false, 0 },
        { "80a", false, 0 },
    };
    CDorvaneDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        CDataSourcePage& page = dlg.m_pageDataSource;
        HWND port = ::GetDlgItem(page.m_hWnd, IDC_SQLPORT);
        int n = 0;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            // Each case gets its own login and password, so a value left over from an earlier case
            // cannot satisfy the checks.
            std::string login = "login" + std::to_string(n);
            std::string password = "pw" + std::to_string(n);
            ++n;
            ::SetDlgItemTextA(page.m_hWnd, IDC_LOGIN, login.c_str());
            ::SetDlgItemTextA(page.m_hWnd, IDC_PASSWORD, password.c_str());
            ::SetWindowTextA(port, c.text);
            ::SetFocus(::GetDlgItem(page.m_hWnd, IDC_LOGIN));
            // These are sentinels: 4321 shows whether a failed exchange left the port member
            // untouched, and "before" shows whether the DSN was read.
            page.m_nSQLPort = 4321;
            page.m_strDsn = "before";

            MessageBoxWatcher boxes;
            BOOL result = page.UpdateData(TRUE);

            // Fields before the port are read either way.
            EXPECT_STREQ(login.c_str(), page.m_strLogin);
            EXPECT_STREQ(password.c_str(), page.m_strPassword);
            // The DSN combo is exchanged before the port, so it reads back as the wizard's "tavro"
            // even when the port fails.
            EXPECT_STREQ("tavro", page.m_strDsn);
            if (c.accepted) {
                EXPECT_TRUE(result);
                EXPECT_EQ(c.value, page.m_nSQLPort);
                EXPECT_TRUE(boxes.Seen().empty());
                continue;
            }
            // On a rejected port the exchange stops there. The member keeps 4321, and a single
            // OK-only box appears with the application name as its caption.
            EXPECT_FALSE(result);
            EXPECT_EQ(4321u, page.m_nSQLPort);
            ASSERT_EQ(1u, boxes.Seen().size());
            EXPECT_EQ(kUintPrompt, boxes.Seen()[0].text);
            EXPECT_EQ(AfxGetAppName(), boxes.Seen()[0].caption);
            EXPECT_EQ(std::vector<int>{ IDOK }, boxes.Seen()[0].buttons);
            // Focus returns to the port edit with its whole text selected, from 0 to the text
            // length, so the next keystroke replaces the bad entry.
            EXPECT_EQ(port, ::GetFocus());
            DWORD start = 0, end = 0;
            ::SendMessageA(port, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            EXPECT_EQ(0u, start);
            EXPECT_EQ(static_cast<DWORD>(::GetWindowTextLengthA(port)), end);
        }
    });
}

// ---------------------------------------------------------------------------
// Database-initialisation page

TEST_F(WizardPagesTest, CreateButtonAsksAndTellsTheWizardOnlyWhenConfirmed)
{
    struct Case { int answer; bool confirmed; };
    // IDOK confirms the creation, while IDCANCEL leaves the button enabled and posts nothing.
    const Case cases[] = { { IDOK, true }, { IDCANCEL, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        PageHost host;
        CDatabaseInitPage page;
        ASSERT_TRUE(page.Create(IDD_PAGE_DBINIT, host.Wnd()));
        page.ShowWindow(SW_SHOW);
        // The page posts its completion message to m_hWizard; it is pointed at the host here so
        // the test can find that message in the queue.
        page.m_hWizard = host.Handle();
        HWND button = ::GetDlgItem(page.m_hWnd, IDC_CREATE_DATA);
        EXPECT_EQ(button, page.m_btnCreate.m_hWnd);
        EXPECT_TRUE(::IsWindowEnabled(button));

        MessageBoxWatcher boxes;
        // The watcher answers the box with the queued value instead of waiting for input.
        boxes.QueueAnswer(c.answer);
        ::SendMessageA(button, BM_CLICK, 0, 0);

        ASSERT_EQ(1u, boxes.Seen().size());
        const SeenMessageBox& box = boxes.Seen()[0];
        EXPECT_EQ("※创建数据库表和程序※\r\n如果数据库表和程序已经存在\r\n此过程将清楚全部内容\r\n请确认！", box.text);
        EXPECT_EQ("确认执行", box.caption);
        EXPECT_EQ((std::vector<int>{ IDOK, IDCANCEL }), box.buttons);
        EXPECT_TRUE(box.icon == NULL);
        // The box is owned by the wizard's window, not by the page.
        EXPECT_EQ(host.Handle(), box.owner);

        // A confirmed click disables the button, while a cancelled one leaves it enabled.
        EXPECT_EQ(!c.confirmed, ::IsWindowEnabled(button) != FALSE);
        int posted = 0;
        MSG msg;
        // This loop drains only WM_DATABASE_INIT_DONE from this thread's queue. Counting the
        // messages shows exactly one post, with zero wParam and lParam, after confirmation, and
        // none after cancel.
        while (::PeekMessageA(&msg, NULL, WM_DATABASE_INIT_DONE, WM_DATABASE_INIT_DONE, PM_REMOVE)) {
            EXPECT_EQ(host.Handle(), msg.hwnd);
            EXPECT_EQ(0u, msg.wParam);
            EXPECT_EQ(0, msg.lParam);
            ++posted;
        }
        EXPECT_EQ(c.confirmed ? 1 : 0, posted);
    }
}

// ---------------------------------------------------------------------------
// URL page

TEST_F(WizardPagesTest, UrlPageExchangesItsEdit)
{
    CDorvaneDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        CExtensionUrlPage& page = dlg.m_pageUrl;
        HWND edit = ::GetDlgItem(page.m_hWnd, IDC_URL);
        // The wizard's copy after creation is not shown until a refresh.
        EXPECT_EQ(std::string(g_szDefaultExtensionUrl), WindowText(edit));
        page.m_strUrl = "http://ext.example.org/cgi-bin/Hubra.dll?";
        EXPECT_EQ(std::string(g_szDefaultExtensionUrl), WindowText(edit));
        EXPECT_TRUE(page.UpdateData(FALSE));
        EXPECT_EQ("http://ext.example.org/cgi-bin/Hubra.dll?", WindowText(edit));

        ::SetWindowTextA(edit, "  http://192.0.2.7/cgi-bin/Hubra.dll?  ");
        EXPECT_TRUE(page.UpdateData(TRUE));
        EXPECT_STREQ("  http://192.0.2.7/cgi-bin/Hubra.dll?  ", page.m_strUrl);
    });
}

} // namespace
