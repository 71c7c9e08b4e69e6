// The ODBC environment: data-source listing through the bench's real driver
// manager (unixODBC behind Wine's odbc32), the server browse, and the list
// splitter.
#include "OdbcEnvironment.h"
#include "OdbcIniScope.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Copies the CStringArray into std::string values so a whole list compares with one EXPECT_EQ and
// prints readably when it differs.
std::vector<std::string> Items(const CStringArray& a)
{
    std::vector<std::string> items;
    for (int i = 0; i < a.GetSize(); ++i)
        items.push_back(a[i].str());
    return items;
}

// The reverse of Items. Tests use it to pre-fill an array, so they can show what a call keeps,
// appends to or replaces.
CStringArray ArrayOf(const std::vector<std::string>& items)
{
    CStringArray a;
    for (const std::string& s : items)
        a.Add(s.c_str());
    return a;
}

// ---------------------------------------------------------------------------
// SplitList

TEST(SplitList, SplitsTrimsAndSkipsEmptyParts)
{
    // "\x81\x7C" is 亅 and "\x81\x40" is 丂: their trail bytes are '|' and '@'.
    struct Case { const char* text; char sep; BOOL result; std::vector<std::string> parts; };
    // In these cases the result is FALSE only for text that is empty or all white space. Text made
    // only of separators and blanks, such as ",,, ,\t,", still returns TRUE, with no parts.
    const Case cases[] = {
        { " alpha , beta ,, gamma ", ',', TRUE, { "alpha", "beta", "gamma" } },
        { "solo", ',', TRUE, { "solo" } },
        { "  solo  ", ',', TRUE, { "solo" } },
        { "a,b,", ',', TRUE, { "a", "b" } },
        { ",,, ,\t,", ',', TRUE, {} },
        { "", ',', FALSE, {} },
        { " \t \r\n ", ',', FALSE, {} },
        { "inner  space , x\ty ", ',', TRUE, { "inner  space", "x\ty" } },
        { "服务器甲, 服务器乙 ,SQL01", ',', TRUE, { "服务器甲", "服务器乙", "SQL01" } },
        // A trail byte equal to the separator is part of its character.
        { "a\x81\x7C" "b|c", '|', TRUE, { "a\x81\x7C" "b", "c" } },
        { "\x81\x7C|\x81\x7C", '|', TRUE, { "\x81\x7C", "\x81\x7C" } },
        { "\x81\x7C", '|', TRUE, { "\x81\x7C" } },
        { "x\x81\x40y@z", '@', TRUE, { "x\x81\x40y", "z" } },
        // The double-byte space is no white space of the trim.
        { "\xA1\xA1" "a ,b", ',', TRUE, { "\xA1\xA1" "a", "b" } },
        // A lone lead byte at the end stands alone.
        { "ab,\x81", ',', TRUE, { "ab", "\x81" } },
    };
    for (const Case& c : cases) {
        // Each failure message carries the input, since the cases in one loop cannot be told apart
        // otherwise.
        SCOPED_TRACE(c.text);
        // The array starts with an entry so that each case also shows SplitList replaces what the
        // array held. Even the FALSE cases expect no parts, so "left over" is gone there too.
        CStringArray parts = ArrayOf({ "left over" });
        EXPECT_EQ(c.result, COdbcEnvironment::SplitList(c.text, &parts, c.sep));
        EXPECT_EQ(c.parts, Items(parts));
    }
}

TEST(TakeServerList, ReadsTheNamesBetweenTheBracesOfTheServerAttribute)
{
    struct Case { const char* answer; std::vector<std::string> servers; };
    // A case whose expected list is "kept" shows that the array is left as it was when no
    // "SERVER:" attribute with both braces is found.
    const std::vector<std::string> untouched = { "kept" };
    // "{}" and "{ , }" empty the array, because the braces were found but held no names.
    // "Server={SQL01}" lacks the "SERVER:" prefix and counts as no attribute.
    const Case cases[] = {
        { "SERVER:Server={SQL01,SQL02\\INST, 服务器};UID:Login ID=?;PWD:Password=?",
          { "SQL01", "SQL02\\INST", "服务器" } },
        { "UID:Login ID=?;SERVER:Server={only}", { "only" } },
        { "SERVER:Server={}", {} },
        { "SERVER:Server={ , }", {} },
        { "", untouched },
        { "UID:Login ID=?;PWD:Password=?", untouched },
        { "SERVER:Server=SQL01", untouched },           // no braces
        { "SERVER:Server={SQL01,SQL02", untouched },    // no closing brace
        { "Server={SQL01}", untouched },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // The array is pre-filled with "kept", so the untouched cases can be told from an emptied
        // array.
        CStringArray servers = ArrayOf(untouched);
        COdbcEnvironment::TakeServerList(c.answer, &servers);
        EXPECT_EQ(c.servers, Items(servers));
    }
}

// ---------------------------------------------------------------------------
// Data sources of the real driver manager

class OdbcEnvironmentTest : public ::testing::Test
{
protected:
    // Each test gets a scope over the system and the user data-source file of the driver manager.
    // Tests write their own lists into them through WriteDataSources or Write.
    OdbcIniScope m_system{ OdbcIniScope::SystemFile() };
    OdbcIniScope m_user{ OdbcIniScope::UserFile() };
};

TEST_F(OdbcEnvironmentTest, BenchHasTheDataSourceFiles)
{
    ASSERT_TRUE(m_system.Found()) << OdbcIniScope::SystemFile();
    // The bench's system file must already name the tavro data source before any test writes to
    // it.
    EXPECT_NE(std::string::npos, m_system.Saved().find("[tavro]"));
}

TEST_F(OdbcEnvironmentTest, ConstructionSetsUpAnOdbc3Environment)
{
    COdbcEnvironment env;
    ASSERT_TRUE(env.m_bValid);
    SQLINTEGER version = 0;
    // The version is read from the handle directly, not through the class, so the attribute set at
    // construction is checked as the driver manager holds it.
    EXPECT_EQ(SQL_SUCCESS, SQLGetEnvAttr(env.m_hEnv, SQL_ATTR_ODBC_VERSION, &version, 0, NULL));
    EXPECT_EQ(SQL_OV_ODBC3, version);
}

TEST_F(OdbcEnvironmentTest, ListAppendsAfterWhatTheArrayHolds)
{
    m_system.WriteDataSources({ "tavro", "Zeta Reports" });
    COdbcEnvironment env;
    CStringArray names = ArrayOf({ "earlier" });
    // ListDataSources appends, so "earlier" stays first and the system names follow in file order.
    EXPECT_TRUE(env.ListDataSources(names, COdbcEnvironment::kSystemDataSources));
    EXPECT_EQ((std::vector<std::string>{ "earlier", "tavro", "Zeta Reports" }), Items(names));
}

TEST_F(OdbcEnvironmentTest, KindsListSystemUserOrAll)
{
    m_system.WriteDataSources({ "tavro", "sysB" });
    m_user.WriteDataSources({ "userA" });
    struct Case { int kind; std::vector<std::string> names; };
    // Kind 0 lists system names only and kind 1 user names only. Any other value, here 2, 5 and
    // -1, lists both, with the user names before the system ones.
    const Case cases[] = {
        { 0, { "tavro", "sysB" } },
        { 1, { "userA" } },
        { 2, { "userA", "tavro", "sysB" } },
        { 5, { "userA", "tavro", "sysB" } },
        { -1, { "userA", "tavro", "sysB" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case builds a new environment, so each listing starts from a handle of its own.
        COdbcEnvironment env;
        CStringArray names;
        EXPECT_TRUE(env.ListDataSources(names, c.kind));
        EXPECT_EQ(c.names, Items(names));
    }
}

TEST_F(OdbcEnvironmentTest, NoDataSourceOfTheKindLeavesTheArrayAsItWas)
{
    m_system.Write("");
    m_user.WriteDataSources({ "userA" });
    COdbcEnvironment env;
    CStringArray names = ArrayOf({ "kept" });
    EXPECT_FALSE(env.ListDataSources(names, COdbcEnvironment::kSystemDataSources));
    // m_nRetCode keeps the driver manager's last answer. Here that is SQL_NO_DATA from the first
    // system fetch.
    EXPECT_EQ(SQL_NO_DATA, env.m_nRetCode);
    EXPECT_EQ((std::vector<std::string>{ "kept" }), Items(names));
}

TEST_F(OdbcEnvironmentTest, LongNameIsCutTo127Bytes)
{
    // 4 + 126 = 130 bytes, three more than the 127 that a fetch keeps.
    const std::string longName = "Long" + std::string(126, 'n');
    ASSERT_EQ(130u, longName.size());
    m_system.WriteDataSources({ longName, "tavro" });
    COdbcEnvironment env;
    CString name("unchanged");
    ASSERT_TRUE(env.FetchDataSource(name, SQL_FETCH_FIRST_SYSTEM));
    // The cut is reported as SQL_SUCCESS_WITH_INFO, which FetchDataSource and the listing still
    // count as success.
    EXPECT_EQ(SQL_SUCCESS_WITH_INFO, env.m_nRetCode);
    EXPECT_EQ(longName.substr(0, 127), name.str());

    CStringArray names;
    EXPECT_TRUE(env.ListDataSources(names, COdbcEnvironment::kSystemDataSources));
    EXPECT_EQ((std::vector<std::string>{ longName.substr(0, 127), "tavro" }), Items(names));
}

TEST_F(OdbcEnvironmentTest, FetchPastTheEndKeepsTheName)
{
    m_system.WriteDataSources({ "tavro" });
    COdbcEnvironment env;
    CString name;
    ASSERT_TRUE(env.FetchDataSource(name, SQL_FETCH_FIRST_SYSTEM));
    // SQL_FETCH_NEXT after the only system name finds nothing, and the earlier name stays in the
    // CString.
    EXPECT_FALSE(env.FetchDataSource(name, SQL_FETCH_NEXT));
    EXPECT_EQ(SQL_NO_DATA, env.m_nRetCode);
    EXPECT_STREQ("tavro", name);
}

TEST_F(OdbcEnvironmentTest, InvalidEnvironmentListsNothing)
{
    COdbcEnvironment env;
    ASSERT_TRUE(env.m_bValid);
    // As after a failed set-up: no handle left, nothing for the destructor to free.
    SQLFreeHandle(SQL_HANDLE_ENV, env.m_hEnv);
    // With the flag cleared, both list calls below must return FALSE on the flag alone and leave
    // the array untouched.
    env.m_bValid = FALSE;
    CStringArray names = ArrayOf({ "kept" });
    EXPECT_FALSE(env.ListDataSources(names, COdbcEnvironment::kSystemDataSources));
    EXPECT_FALSE(env.ListSqlServers(&names));
    EXPECT_EQ((std::vector<std::string>{ "kept" }), Items(names));
}

// The bench's "SQL Server" driver answers the browse without a server list.
TEST_F(OdbcEnvironmentTest, BrowseWithoutServerAttributeLeavesTheListAlone)
{
    COdbcEnvironment env;
    CStringArray servers = ArrayOf({ "kept" });
    // The browse itself succeeds, so the call returns TRUE, while the array keeps its one entry.
    EXPECT_TRUE(env.ListSqlServers(&servers));
    EXPECT_EQ((std::vector<std::string>{ "kept" }), Items(servers));
}

} // namespace
