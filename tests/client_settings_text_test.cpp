// The workstation's settings as text: file lines, address split, the web
// identifier rule and the data source's attribute list.
#include "ClientSettingsText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(SettingsText, HasFiveLinesAndAnEmptyOne)
{
    CString text = FormatSettingsText(30015, 1433, "0.0.0.0", "", "");
    EXPECT_EQ("ServerPort=30015\r\nSQLPort=1433\r\nServerIP=0.0.0.0\r\nHost=\r\nWcid=\r\n\r\n", text.str());
    EXPECT_EQ(66, text.GetLength());
    // The server port passed is (DWORD)-1; written unsigned it would read 4294967295, so the check
    // only requires that this text is absent from the output.
    EXPECT_EQ(std::string::npos, FormatSettingsText((DWORD)-1, 1433, "", "", "").str().find("4294967295"))
        << "ports are written signed";
}

TEST(SettingsText, KeysAreFoundAnywhereAndValuesEndAtALineBreak)
{
    // Each case gives the settings text, the key with its '=', whether the key should be found and
    // the value expected after it.
    struct Case { const char* text; const char* key; bool found; const char* value; };
    // The key may follow other text on its line, and the value runs to the first '\r' or '\n' or
    // to the end of the text; with two "Host=" lines the first one wins.
    const Case cases[] = {
        { "Host=a.b\r\nWcid=x", "Host=", true, "a.b" },
        { "junk Host=spaced  \r\n", "Host=", true, "spaced  " },      // trailing blanks kept
        { "Host=lf-only\nWcid=1", "Host=", true, "lf-only" },
        { "Host=at-the-end", "Host=", true, "at-the-end" },
        { "Wcid=1\r\nHost=first\r\nHost=second", "Host=", true, "first" },
        { "ServerIP=\r\n", "ServerIP=", true, "" },
        { "Wcid=1", "Host=", false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The preset is compared only when the key is found, so these cases leave open what a miss
        // does to the output.
        CString value("unchanged");
        EXPECT_EQ(c.found, FindSettingsValue(c.text, c.key, value) != FALSE);
        if (c.found)
            EXPECT_STREQ(c.value, value);
    }
}

TEST(AddressSplit, TakesUpToFourPartsAndKeepsTheRest)
{
    struct Case { const char* text; BYTE expected[4]; };
    // Parts are split at dots and each keeps its low eight bits, so 300 becomes 300 - 256 = 44; a
    // part that is not a number gives 0, and bytes past the last part are left as they were.
    const Case cases[] = {
        { "192.168.1.20", { 192, 168, 1, 20 } },
        { "1.2.3.4.5", { 1, 2, 3, 4 } },
        { "10.20", { 10, 20, 9, 9 } },        // bytes no part reaches keep their values
        { "300.1.1.1", { 44, 1, 1, 1 } },     // low eight bits
        { "server.example.com", { 0, 0, 0, 9 } },
        { "", { 0, 9, 9, 9 } },
        { "1.2.3.4567890123456789012345678901234567890", { 1, 2, 3, 0 } },    // only the first 31 characters count
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every byte starts as 9, so any byte the split does not write can be seen afterwards.
        BYTE ip[4] = { 9, 9, 9, 9 };
        SplitAddressText(c.text, ip);
        // The long case is "1.2.3." followed by 37 digits, 43 characters in all, so only its first
        // three bytes are pinned.
        if (std::strlen(c.text) > 31) {
            EXPECT_EQ(0, std::memcmp(c.expected, ip, 3));  // the cut part: no overflow, no pinned value
            continue;
        }
        EXPECT_EQ(0, std::memcmp(c.expected, ip, 4));
    }
}

TEST(WebIdentifier, FillsAnEmptyDomain)
{
    struct Case { const char* host; const char* wcid; const char* newHost; const char* newWcid; };
    // Only an empty host is filled: it takes the whole identifier, and the identifier is cut to
    // its text between the first and second dots ("a.b.c" and "a.b" both give "b"), or to empty
    // when it has no dot.
    const Case cases[] = {
        { "", "a.b.c", "a.b.c", "b" },
        { "", "a.b", "a.b", "b" },
        { "", "ab", "ab", "" },
        { "", "", "", "" },
        { "www.example.com", "a.b.c", "www.example.com", "a.b.c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wcid);
        CString host(c.host), wcid(c.wcid);
        DeriveHostFromWcid(host, wcid);
        EXPECT_STREQ(c.newHost, host);
        EXPECT_STREQ(c.newWcid, wcid);
    }
}

// Splits a list of '\0'-terminated entries that ends with an empty entry, stepping past each
// entry's terminator to reach the next one.
std::vector<std::string> Entries(const char* list)
{
    std::vector<std::string> entries;
    for (const char* p = list; *p; p += std::strlen(p) + 1)
        entries.push_back(p);
    return entries;
}

TEST(ClientAttributeList, LocalOrRemoteForm)
{
    char buf[256];
    // A remote address names the server itself and adds the port after a comma in ADDRESS.
    ASSERT_TRUE(BuildClientAttributeList("10.0.0.5", 1433, buf, sizeof(buf)));
    EXPECT_EQ((std::vector<std::string>{ "DSN=tavro", "SERVER=10.0.0.5", "NETWORK=dbmssocn", "ADDRESS=10.0.0.5,1433",
                                         "DATABASE=tavro" }),
              Entries(buf));
    ASSERT_TRUE(BuildClientAttributeList("127.0.0.1", 2000, buf, sizeof(buf)));
    EXPECT_EQ((std::vector<std::string>{ "DSN=tavro", "SERVER=(local)", "NETWORK=(default)", "ADDRESS=(default)",
                                         "DATABASE=tavro" }),
              Entries(buf));
    ASSERT_TRUE(BuildClientAttributeList("127.0.0.2", 1433, buf, sizeof(buf)));
    EXPECT_EQ("SERVER=127.0.0.2", Entries(buf)[1]) << "another local address takes the remote form";
}

TEST(ClientAttributeList, AnAddressTooLongForTheBufferIsRefused)
{
    // A stored address is not limited to an IPv4 text; the list must not overflow.
    std::string longAddress(150, 'h');
    char buf[256];
    // 150 characters fit in 256 bytes once, but SERVER and ADDRESS both repeat the address, so the
    // list cannot fit.
    EXPECT_FALSE(BuildClientAttributeList(longAddress.c_str(), 1433, buf, sizeof(buf)));
    // A refused list still starts with a zero byte, which Entries would read as a list with no
    // entries.
    EXPECT_EQ(0, buf[0]);
}

} // namespace
