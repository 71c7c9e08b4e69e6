// Dialog data exchange and validation: number parsing and prompt formatting
// on their own, then the exchange of the workstation dialog's edits with the
// framework's prompts.
#include "PellmarApp.h"
#include "PellmarDlg.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// Parsing and formatting

TEST(ParseUnsigned, Table)
{
    // Each case gives the text, whether it parses and the value it should yield.
    struct Case { const char* text; bool accepted; UINT value; };
    // Blanks and tabs may surround the digits and a single '+' may lead them, values up to
    // 4294967295 are taken with any number of leading zeros, and anything larger is refused
    // instead of wrapping.
    const Case cases[] = {
        { "8080", true, 8080 },
        { "  8080  ", true, 8080 },
        { "\t7\t", true, 7 },
        { "0", true, 0 },
        { " 000 ", true, 0 },
        { "0042", true, 42 },
        { "+5", true, 5 },
        { "4294967295", true, 4294967295u },
        { "00000000004294967295", true, 4294967295u },
        { "4294967296", false, 0 },         // would wrap to 0
        { "99999999999999999999999", false, 0 },
        { "", false, 0 },
        { "   ", false, 0 },
        { "abc", false, 0 },
        { "-1", false, 0 },
        { "-0", false, 0 },
        { " -5", false, 0 },
        { "+", false, 0 },
        { "+0", false, 0 },                 // 0 only from a text that starts with '0'
        { "80a", false, 0 },
        { "8 0", false, 0 },
        { "0x10", false, 0 },
        { "12\n", false, 0 },               // blanks and tabs only
        { "１２", false, 0 },               // full-width digits are no digits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 12345 is a value no accepted case yields, so an unchanged 12345 shows that a refusal
        // leaves the output alone.
        UINT value = 12345;
        EXPECT_EQ(c.accepted ? TRUE : FALSE, AfxParseUnsigned(c.text, &value));
        EXPECT_EQ(c.accepted ? c.value : 12345u, value);
    }
    // A NULL text is refused like an empty one, and the output keeps its 1.
    UINT value = 1;
    EXPECT_FALSE(AfxParseUnsigned(NULL, &value));
    EXPECT_EQ(1u, value);
}

TEST(FormatPrompt, ReplacesTheArguments)
{
    // Each case gives the format, the texts for %1 and %2 (a2 may be NULL), and the expected
    // result.
    struct Case { const char* format; const char* a1; const char* a2; const char* expected; };
    // %1 and %2 are replaced wherever they appear and may repeat; %3 and a trailing '%' stay as
    // written, and %2 with a NULL second text becomes empty.
    const Case cases[] = {
        { "“请填入一个在%1和%2之间的整数。”", "1025", "64000", "“请填入一个在1025和64000之间的整数。”" },
        { "“请填入不多于%1个的字符。”", "63", NULL, "“请填入不多于63个的字符。”" },
        { "%2-%1-%2", "a", "b", "b-a-b" },
        { "%1%3%", "x", NULL, "x%3%" },
        { "no arguments", "x", "y", "no arguments" },
        { "%2", "x", NULL, "" },
        // 亅 (0x81 0x7C) and a '%' after it.
        { "\x81\x7C%1", "9", NULL, "\x81\x7C" "9" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(c.expected, AfxFormatPrompt(c.format, c.a1, c.a2));
    }
}

// ---------------------------------------------------------------------------
// Exchange with the workstation dialog's edits

class DataExchangeTest : public ::testing::Test
{
protected:
    // No stored settings: the dialog shows what its members hold.
    void SetUp() override
    {
        // SetUp gives each test an empty folder of its own under the temporary path, with any
        // TavroSet.dat removed from it.
        char temp[MAX_PATH];
        ::GetTempPathA(sizeof(temp), temp);
        std::string folder = std::string(temp) + "EXCHANGETEST\\";
        ::CreateDirectoryA(folder.c_str(), NULL);
        ::DeleteFileA((folder + "TavroSet.dat").c_str());
        // The folder, with its trailing backslash, is copied into the application's path member,
        // cut to MAX_PATH characters.
        lstrcpynA(theApp.m_szAppPath, folder.c_str(), MAX_PATH);
    }

    ScopedTavroKey m_key;
};

TEST_F(DataExchangeTest, FillingWritesNumbersInDecimalAndLimitsTheTexts)
{
    // Only the host is set; the other three edits show the members' initial values.
    CPellmarDlg dlg;
    dlg.m_strHost = "tavro.example.com";
    ASSERT_EQ(IDCANCEL, RunModalWithScript(dlg, [&](CDialog&) {
        HWND h = dlg.m_hWnd;
        EXPECT_EQ("30015", WindowText(::GetDlgItem(h, IDC_SERVERPORT)));
        EXPECT_EQ("", WindowText(::GetDlgItem(h, IDC_WCID)));
        EXPECT_EQ("tavro.example.com", WindowText(::GetDlgItem(h, IDC_HOST)));
        EXPECT_EQ("1433", WindowText(::GetDlgItem(h, IDC_SQLPORT)));
        // The limits are 30 characters for the identifier and 63 for the domain; the failure cases
        // in the next test go one character past each.
        EXPECT_EQ(30, ::SendDlgItemMessageA(h, IDC_WCID, EM_GETLIMITTEXT, 0, 0));
        EXPECT_EQ(63, ::SendDlgItemMessageA(h, IDC_HOST, EM_GETLIMITTEXT, 0, 0));

        // Typing stops at the limit.
        HWND wcid = ::GetDlgItem(h, IDC_WCID);
        ::SetFocus(wcid);
        // Forty characters are typed into the focused edit, and only the first 30 are kept.
        for (int i = 0; i < 40; ++i)
            ::SendMessageA(wcid, WM_CHAR, 'w', 0);
        EXPECT_EQ(std::string(30, 'w'), WindowText(wcid));

        // The largest UINT must come out as unsigned decimal text, not as -1.
        dlg.m_nSQLPort = 4294967295u;
        // UpdateData(FALSE) moves the members into the edits and is expected to succeed.
        EXPECT_TRUE(dlg.UpdateData(FALSE));
        EXPECT_EQ("4294967295", WindowText(::GetDlgItem(h, IDC_SQLPORT)));
    }));
}

TEST_F(DataExchangeTest, ReadingStopsAtTheFirstFailureWithItsPrompt)
{
    // 30 characters sit exactly at the identifier's limit, while 31 and 64 are each one past a
    // limit.
    const std::string host64(64, 'h');
    const std::string wcid30(30, 'w');
    const std::string wcid31(31, 'w');
    // After-values show how far the exchange got: edits are read in the order server port,
    // identifier, domain, database port, and members behind the failing edit keep their old
    // values.
    struct Case
    {
        const char* name;
        std::string serverPort, wcid, host, sqlPort;    // texts typed into the edits
        const char* prompt;                             // NULL: the exchange succeeds
        int failedControl;
        DWORD serverPortAfter;
        std::string wcidAfter, hostAfter;
        DWORD sqlPortAfter;
    };
    // Members before each exchange: 1111, "(old)", "(old)", 2222.
    const Case cases[] = {
        { "all valid", "30015", "shop01", "www.example.com", "1500", NULL, 0,
          30015, "shop01", "www.example.com", 1500 },
        { "bounds", "1025", wcid30, "", "65535", NULL, 0, 1025, wcid30, "", 65535 },
        { "upper bounds", "64000", "", "x", "1433", NULL, 0, 64000, "", "x", 1433 },
        { "server port below", "80", "shop01", "h", "1500", "“请填入一个在1025和64000之间的整数。”", IDC_SERVERPORT,
          80, "(old)", "(old)", 2222 },
        { "server port not a number", "x1", "shop01", "h", "1500", "“请填入一个正整数。”", IDC_SERVERPORT,
          1111, "(old)", "(old)", 2222 },
        { "identifier too long", "30015", wcid31, "h", "1500", "“请填入不多于30个的字符。”", IDC_WCID,
          30015, wcid31, "(old)", 2222 },
        { "domain too long", "30015", "shop01", host64, "1500", "“请填入不多于63个的字符。”", IDC_HOST,
          30015, "shop01", host64, 2222 },
        { "database port below", "30015", "shop01", "h", "1000", "“请填入一个在1433和65535之间的整数。”", IDC_SQLPORT,
          30015, "shop01", "h", 1000 },
        { "database port above", "30015", "shop01", "h", "70000", "“请填入一个在1433和65535之间的整数。”", IDC_SQLPORT,
          30015, "shop01", "h", 70000 },
        { "database port empty", "30015", "shop01", "h", "", "“请填入一个正整数。”", IDC_SQLPORT,
          30015, "shop01", "h", 2222 },
    };
    // An out-of-range number is still stored (80, 1000, 70000) before its prompt, while text that
    // does not parse leaves its member as it was; a text that is too long is also stored before
    // the prompt.
    CPellmarDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        HWND h = dlg.m_hWnd;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ::SetDlgItemTextA(h, IDC_SERVERPORT, c.serverPort.c_str());
            ::SetDlgItemTextA(h, IDC_WCID, c.wcid.c_str());
            ::SetDlgItemTextA(h, IDC_HOST, c.host.c_str());
            ::SetDlgItemTextA(h, IDC_SQLPORT, c.sqlPort.c_str());
            // Each member is reset to a known value before each exchange, so what the exchange
            // wrote can be told apart from what it left alone.
            dlg.m_nServerPort = 1111;
            dlg.m_strWcid = "(old)";
            dlg.m_strHost = "(old)";
            dlg.m_nSQLPort = 2222;
            ::SetFocus(::GetDlgItem(h, IDOK));

            // The watcher records each message box shown during this one exchange.
            MessageBoxWatcher boxes;
            BOOL result = dlg.UpdateData(TRUE);

            EXPECT_EQ(c.serverPortAfter, dlg.m_nServerPort);
            EXPECT_EQ(c.wcidAfter, dlg.m_strWcid.str());
            EXPECT_EQ(c.hostAfter, dlg.m_strHost.str());
            EXPECT_EQ(c.sqlPortAfter, dlg.m_nSQLPort);
            // A successful exchange shows no box at all.
            if (c.prompt == NULL) {
                EXPECT_TRUE(result);
                EXPECT_TRUE(boxes.Seen().empty());
                continue;
            }
            EXPECT_FALSE(result);
            ASSERT_EQ(1u, boxes.Seen().size());
            EXPECT_EQ(c.prompt, boxes.Seen()[0].text);
            // A failing exchange shows one box, captioned with the application's name, with an OK
            // button only.
            EXPECT_EQ(AfxGetAppName(), boxes.Seen()[0].caption);
            EXPECT_EQ(std::vector<int>{ IDOK }, boxes.Seen()[0].buttons);
            HWND failed = ::GetDlgItem(h, c.failedControl);
            // The server port's edit is disabled: the system gives it no focus.
            EXPECT_EQ(c.failedControl == IDC_SERVERPORT ? ::GetDlgItem(h, IDOK) : failed, ::GetFocus());
            // Start 1 and end 0 can never be a real selection, so reading 0 and the text length
            // proves the failed edit's whole text is selected.
            DWORD start = 1, end = 0;
            ::SendMessageA(failed, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
            EXPECT_EQ(0u, start);
            EXPECT_EQ(static_cast<DWORD>(::GetWindowTextLengthA(failed)), end);
        }
    });
}

} // namespace
