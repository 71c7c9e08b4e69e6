// The ODBC classes of the class-library layer against the real PostgreSQL
// server of the test bench, through Wine's ODBC and the "SQL Server" driver.
#include "afxwin.h"
#include "CatalogSetOpen.h"
#include "TableSet.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const HSTMT kNoStatement = SQL_NULL_HSTMT;
const HDBC kNoConnection = SQL_NULL_HDBC;

// Builds the connection string for the test data source with the sa login; the password is
// appended as given, so the wrong-password case reuses this with a bad value.
CString TavroConnectString(const std::string& password)
{
    return CString("DSN=tavro;UID=sa;PWD=") + password.c_str();
}

// A set over an SQL query, opened with the same steps as the catalog sets
// (SQLExecDirect in place of a catalog function). Column 1 only orders the
// rows and is skipped; columns 2 to 6 are the five fields.
class CQuerySet : public CRecordset
{
public:
    // nFields goes into m_nFields, the count of bound fields; the default 5 matches the five RFX
    // calls below, and a smaller count lets a test check that surplus result columns raise.
    explicit CQuerySet(CDatabase* pDatabase, UINT nFields = 5)
        : CRecordset(pDatabase)
    {
        m_nFields = nFields;
    }
    // Defaults to forwardOnly, while a plain CRecordset defaults to snapshot, as the constructor
    // test shows.
    BOOL Open(LPCSTR pszSQL, UINT nOpenType = CRecordset::forwardOnly)
    {
        return OpenCatalogSet(*this, SQL_API_SQLEXECDIRECT, nOpenType, [&](HSTMT hstmt) {
            return ::SQLExecDirect(hstmt, CatalogText(pszSQL), SQL_NTS);
        });
    }
    // Binding is by position, not by the names "T", "S" and so on. SkipColumns(1) steps over the
    // ordering column, so the five RFX calls take columns 2 to 6 in this order, and reordering
    // them would swap values between fields.
    void DoFieldExchange(CFieldExchange* pFX) override
    {
        pFX->SetFieldType(CFieldExchange::outputColumn);
        pFX->SkipColumns(1);
        // 255 is the most the field takes; the first test row's 300-character value arrives as 255
        // 'x' bytes.
        RFX_Text(pFX, "T", m_strText, 255, SQL_VARCHAR, 0);
        RFX_Int(pFX, "S", m_nSmall);
        RFX_Long(pFX, "L", m_lLong);
        RFX_Bool(pFX, "B", m_bFlag);
        RFX_Text(pFX, "U", m_strShort, 255, SQL_VARCHAR, 0);
    }

    CString m_strText;
    // The -7 start values differ from every value the tests expect, so a field a fetch failed to
    // write would fail the checks.
    int m_nSmall = -7;
    long m_lLong = -7;
    BOOL m_bFlag = -7;
    CString m_strShort;
};

// Each test gets a fresh connection; SetUp uses ASSERT so that a failed login stops the test
// before any set is built on a closed m_db.
class RecordsetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_db.OpenEx(TavroConnectString(GetEnv("TAVRO_SA_PASSWORD")), CDatabase::noOdbcDialog));
    }
    CDatabase m_db;
};

TEST(DatabaseTest, OpensTheDataSourceWithTheLoginAndClosesIt)
{
    CDatabase db;
    // 15 is the login time-out a CDatabase holds before any open; the test then reads it back from
    // the driver to show that OpenEx passed it on.
    EXPECT_EQ(15u, db.m_dwLoginTimeout);
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.OpenEx(TavroConnectString(GetEnv("TAVRO_SA_PASSWORD")), CDatabase::noOdbcDialog));
    ASSERT_TRUE(db.IsOpen());
    ASSERT_NE(kNoConnection, db.m_hdbc);

    SQLUINTEGER nLoginTimeout = 0;
    ASSERT_TRUE(SQL_SUCCEEDED(::SQLGetConnectAttr(db.m_hdbc, SQL_ATTR_LOGIN_TIMEOUT, &nLoginTimeout, 0, NULL)));
    EXPECT_EQ(15u, nLoginTimeout) << "the default login time-out reaches the driver";

    db.Close();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(kNoConnection, db.m_hdbc);
    db.Close();   // closing a closed connection does nothing
}

TEST(DatabaseTest, AFailedLoginRaisesADBExceptionWithTheDriversDiagnostics)
{
    // Each case pairs a connect string that must fail with a fragment expected in the driver's
    // message.
    struct Case
    {
        const char* what;
        CString connect;
        const char* messagePart;
    };
    const Case cases[] = {
        {"wrong password", TavroConnectString("not-the-password"), "password authentication failed"},
        {"unknown data source", "DSN=no_such_dsn;UID=sa;PWD=x", "Data source name not found"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CDatabase db;
        CDBException* caught = NULL;
        // The failure must arrive as a thrown CDBException pointer; if nothing is thrown, caught
        // stays NULL and ASSERT_NE ends the test.
        try
        {
            db.OpenEx(c.connect, CDatabase::noOdbcDialog);
        }
        catch (CDBException* e)
        {
            caught = e;
        }
        ASSERT_NE(nullptr, caught);
        EXPECT_EQ(SQL_ERROR, caught->m_nRetCode);
        EXPECT_NE(-1, caught->m_strError.Find(c.messagePart)) << static_cast<LPCSTR>(caught->m_strError);
        // Find must return 0, so the state text starts with "State:".
        EXPECT_EQ(0, caught->m_strStateNativeOrigin.Find("State:")) << static_cast<LPCSTR>(caught->m_strStateNativeOrigin);

        char text[1024];
        EXPECT_TRUE(caught->GetErrorMessage(text, sizeof(text)));
        EXPECT_STREQ(static_cast<LPCSTR>(caught->m_strError), text);
        // An 8-byte buffer holds 7 characters plus the terminator, so GetErrorMessage still
        // returns TRUE with the first 7 characters of m_strError.
        char small[8];
        EXPECT_TRUE(caught->GetErrorMessage(small, sizeof(small)));
        EXPECT_EQ(std::string(static_cast<LPCSTR>(caught->m_strError)).substr(0, 7), small);
        // Caught exceptions are released with Delete once checked; an ASSERT failure above returns
        // before this and leaves it unreleased.
        caught->Delete();

        // A failed login leaves the database closed and without a connection handle.
        EXPECT_FALSE(db.IsOpen());
        EXPECT_EQ(kNoConnection, db.m_hdbc);
    }
}

// Check accepts exactly SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NEED_DATA and SQL_NO_DATA_FOUND;
// the arbitrary 3 and -3 show that anything else, not only the named error codes, is refused.
TEST(RecordsetCheckTest, AcceptsSuccessInfoNeedDataAndNoData)
{
    const struct
    {
        RETCODE rc;
        BOOL accepted;
    } cases[] = {
        {SQL_SUCCESS, TRUE},        {SQL_SUCCESS_WITH_INFO, TRUE}, {SQL_NEED_DATA, TRUE},
        {SQL_NO_DATA_FOUND, TRUE},  {SQL_ERROR, FALSE},            {SQL_INVALID_HANDLE, FALSE},
        {SQL_STILL_EXECUTING, FALSE}, {3, FALSE},                  {-3, FALSE},
    };
    // A set with no database is enough, so Check's answer depends on the code passed alone.
    CRecordset set;
    for (const auto& c : cases)
        EXPECT_EQ(c.accepted, set.Check(c.rc)) << c.rc;
}

TEST_F(RecordsetTest, FieldsBindByPositionAndReadNullAsEmptyOrZero)
{
    CQuerySet set(&m_db);
    // Three rows: the positive extremes of each type, then all NULLs, then empty strings and the
    // negative extremes. ORDER BY n fixes the row order, n being the skipped first column.
    ASSERT_TRUE(set.Open(
        "SELECT * FROM (VALUES"
        " (1, repeat('x', 300), 32767::smallint, 2147483647, 1::smallint, 'abc'::varchar),"
        " (2, NULL, NULL, NULL, NULL, NULL),"
        " (3, '', (-32768)::smallint, (-2147483648)::integer, 0::smallint, '')"
        ") AS v(n, t, s, l, b, u) ORDER BY n"));
    ASSERT_FALSE(set.IsEOF());
    EXPECT_FALSE(set.IsBOF());

    // A value longer than the field arrives cut to 255 bytes.
    EXPECT_EQ(std::string(255, 'x'), static_cast<LPCSTR>(set.m_strText));
    EXPECT_EQ(255, set.m_strText.GetLength());
    EXPECT_EQ(32767, set.m_nSmall);
    EXPECT_EQ(2147483647L, set.m_lLong);
    EXPECT_EQ(TRUE, set.m_bFlag);
    EXPECT_STREQ("abc", set.m_strShort);

    set.MoveNext();
    ASSERT_FALSE(set.IsEOF());
    // Row 1 filled every field; row 2's NULLs reset them, strings to empty, numbers to 0 and the
    // flag to FALSE.
    EXPECT_STREQ("", set.m_strText) << "NULL replaces the value of the row before";
    EXPECT_EQ(0, set.m_nSmall);
    EXPECT_EQ(0L, set.m_lLong);
    EXPECT_EQ(FALSE, set.m_bFlag);
    EXPECT_STREQ("", set.m_strShort);

    set.MoveNext();
    ASSERT_FALSE(set.IsEOF());
    EXPECT_STREQ("", set.m_strText);
    EXPECT_EQ(-32768, set.m_nSmall);
    // Written as -2147483647L - 1 because 2147483648 is out of range for a 32-bit long before the
    // minus is applied.
    EXPECT_EQ(-2147483647L - 1, set.m_lLong);
    EXPECT_EQ(FALSE, set.m_bFlag);

    set.MoveNext();
    EXPECT_TRUE(set.IsEOF());
    EXPECT_FALSE(set.IsBOF());
    set.MoveNext();   // past the end stays at the end
    EXPECT_TRUE(set.IsEOF());
}

TEST_F(RecordsetTest, MoreFieldsThanDeclaredRaiseInsteadOfWritingPastTheStorage)
{
    CQuerySet set(&m_db, 2);
    CDBException* caught = NULL;
    try
    {
        // The return of Open is ignored: only a thrown exception passes.
        set.Open("SELECT 1, 'a', 2, 3, 4, 'b'");
    }
    catch (CDBException* e)
    {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    EXPECT_EQ(SQL_ERROR, caught->m_nRetCode);
    caught->Delete();
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(kNoStatement, set.m_hstmt);
}

TEST_F(RecordsetTest, AFailedStatementRaisesWithTheDriversMessageAndLeavesTheSetClosed)
{
    CQuerySet set(&m_db);
    CDBException* caught = NULL;
    try
    {
        // For n = 1 the third column is 1 / (2 - 1) = 1; for n = 2 it divides by 2 - 2 = 0, so the
        // server reports division by zero, and the test expects Open itself to throw it.
        set.Open("SELECT n, 't', (1 / (2 - n))::smallint, 0, 0, 'u' FROM generate_series(1, 2) AS n");
    }
    catch (CDBException* e)
    {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    EXPECT_EQ(SQL_ERROR, caught->m_nRetCode);
    EXPECT_NE(-1, caught->m_strError.Find("division by zero")) << static_cast<LPCSTR>(caught->m_strError);
    caught->Delete();
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(kNoStatement, set.m_hstmt);

    // Moving a closed set is a fault of the caller, reported as such.
    caught = NULL;
    try
    {
        // After the failed Open the set holds no statement handle, so MoveNext throws with
        // SQL_INVALID_HANDLE instead of fetching.
        set.MoveNext();
    }
    catch (CDBException* e)
    {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    EXPECT_EQ(SQL_INVALID_HANDLE, caught->m_nRetCode);
    caught->Delete();
}

TEST_F(RecordsetTest, TheConstructorAllocatesAStatementOnlyOnAnOpenConnection)
{
    // On an open connection the constructor already allocates a statement handle, yet the set is
    // not open until Open is called.
    CRecordset onOpen(&m_db);
    EXPECT_NE(kNoStatement, onOpen.m_hstmt);
    EXPECT_FALSE(onOpen.IsOpen());
    EXPECT_EQ(static_cast<UINT>(CRecordset::snapshot), onOpen.m_nDefaultType);

    CDatabase closed;
    CRecordset onClosed(&closed);
    EXPECT_EQ(kNoStatement, onClosed.m_hstmt);
    // AllocHstmt returns FALSE both for a closed database and for no database at all.
    EXPECT_FALSE(onClosed.AllocHstmt());
    CRecordset withoutConnection;
    EXPECT_FALSE(withoutConnection.AllocHstmt());
    EXPECT_TRUE(withoutConnection.IsEOF() && withoutConnection.IsBOF()) << "a closed set has no row to read";
}

TEST_F(RecordsetTest, ClosingTheConnectionClosesItsSets)
{
    CTableSet set(&m_db);
    // NULL filters list every table; the test only needs the set to be open.
    ASSERT_TRUE(set.Open(NULL, NULL, NULL, NULL, CRecordset::forwardOnly));
    ASSERT_TRUE(set.IsOpen());
    // Closing the connection also closes the set: its handle is freed and IsEOF reports true, and
    // the trailing set.Close() then runs on an already closed set.
    m_db.Close();
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(kNoStatement, set.m_hstmt);
    EXPECT_TRUE(set.IsEOF());
    set.Close();
}

// AFX_DB_USE_DEFAULT_TYPE resolves to snapshot and gives a static cursor, while forwardOnly gives
// a forward-only cursor. Every case is read-only and inherits the 15-second query time-out.
TEST_F(RecordsetTest, TheOpenTypeChoosesTheCursor)
{
    const struct
    {
        UINT nOpenType;
        UINT nExpectedType;
        SQLULEN nExpectedCursor;
    } cases[] = {
        {AFX_DB_USE_DEFAULT_TYPE, CRecordset::snapshot, SQL_CURSOR_STATIC},
        {CRecordset::snapshot, CRecordset::snapshot, SQL_CURSOR_STATIC},
        {CRecordset::forwardOnly, CRecordset::forwardOnly, SQL_CURSOR_FORWARD_ONLY},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nOpenType);
        CTableSet set(&m_db);
        // Filters on the table name SYS_DICT, which must exist on the server because the test
        // requires a first row with that name.
        ASSERT_TRUE(set.Open(NULL, NULL, "SYS_DICT", NULL, c.nOpenType));
        EXPECT_EQ(c.nExpectedType, set.m_nOpenType);
        EXPECT_EQ(static_cast<DWORD>(CRecordset::readOnly), set.m_dwOptions);
        // 99 matches no expected attribute, so an output the driver left unwritten would fail the
        // checks.
        SQLULEN nCursor = 99, nConcurrency = 99, nQueryTimeout = 99;
        ASSERT_TRUE(SQL_SUCCEEDED(::SQLGetStmtAttr(set.m_hstmt, SQL_ATTR_CURSOR_TYPE, &nCursor, 0, NULL)));
        ASSERT_TRUE(SQL_SUCCEEDED(::SQLGetStmtAttr(set.m_hstmt, SQL_ATTR_CONCURRENCY, &nConcurrency, 0, NULL)));
        ASSERT_TRUE(SQL_SUCCEEDED(::SQLGetStmtAttr(set.m_hstmt, SQL_ATTR_QUERY_TIMEOUT, &nQueryTimeout, 0, NULL)));
        EXPECT_EQ(c.nExpectedCursor, nCursor);
        EXPECT_EQ(static_cast<SQLULEN>(SQL_CONCUR_READ_ONLY), nConcurrency);
        EXPECT_EQ(15u, nQueryTimeout) << "the connection's query time-out";
        ASSERT_FALSE(set.IsEOF());
        EXPECT_STREQ("SYS_DICT", set.m_strTableName);
    }
}

}  // namespace
