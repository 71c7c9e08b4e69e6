// The eleven catalog record sets against the real PostgreSQL server of the
// test bench (objects of tests/fixtures/catalog.sql), through Wine's ODBC and
// the "SQL Server" driver (psqlODBC).
#include "CatalogSetOpen.h"
#include "ColumnPrivilegeSet.h"
#include "ColumnSet.h"
#include "ForeignKeySet.h"
#include "PrimaryKeySet.h"
#include "ProcedureColumnSet.h"
#include "ProcedureSet.h"
#include "SpecialColumnSet.h"
#include "StatisticsSet.h"
#include "TablePrivilegeSet.h"
#include "TableSet.h"
#include "TypeInfoSet.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// SQL_NULL_HSTMT under a short name: the value m_hstmt holds when a set has no statement, as
// checked after Close and on a connection that is not open.
const HSTMT kNoStatement = SQL_NULL_HSTMT;

// A row as "field|field|...": texts as they are, numbers in decimal.
std::string Field(const CString& s) { return static_cast<LPCSTR>(s); }
// The overload is chosen by the member's type. BOOL is an int, so BOOL members print as 0 or 1, as
// in the CTypeInfoSet rows.
std::string Field(int n) { return std::to_string(n); }
std::string Field(long n) { return std::to_string(n); }
// Joins the members with '|' by folding over the comma operator, in argument order. A text that
// holds '|' cannot be told apart from two fields.
template <typename... Fields>
std::string Row(const Fields&... fields)
{
    std::string row;
    ((row += Field(fields) + "|"), ...);
    // Drops the separator after the last field: Row(CString("a"), 4) builds "a|4|" and returns
    // "a|4".
    row.pop_back();
    return row;
}

// Opens a set of type Set, reads every row as the data-source step does
// (while IsEOF is FALSE: read, MoveNext), closes it. A CDBException fails the
// case with its text.
template <typename Set, typename OpenFn, typename RowFn>
std::vector<std::string> ReadRows(CDatabase& db, OpenFn open, RowFn row)
{
    // A fresh set on the caller's connection for each read, closed before returning, so no read
    // depends on the state an earlier one left.
    Set set(&db);
    std::vector<std::string> rows;
    try
    {
        // FALSE means the catalog function is missing or no statement could be had; no rows are
        // read and the case fails.
        if (!open(set))
        {
            ADD_FAILURE() << "Open returned FALSE";
            return {};
        }
        // Right after an Open on an empty result IsEOF is already TRUE, so such a set gives an
        // empty vector.
        while (!set.IsEOF())
        {
            rows.push_back(row(set));
            set.MoveNext();
        }
    }
    catch (CDBException* e)
    {
        // Catching here lets the other cases of the same test go on. Delete frees the MFC
        // exception, which is thrown by pointer.
        ADD_FAILURE() << "CDBException: " << static_cast<LPCSTR>(e->m_strError);
        e->Delete();
    }
    // This is reached after success and after a caught exception alike; a later test shows that a
    // second Close on a closed set does nothing.
    set.Close();
    return rows;
}

// Opens set through the shared open with a statement in place of its catalog
// function, so that a result of the catalog function's shape can be scripted.
template <typename Set>
BOOL OpenOnStatement(Set& set, LPCSTR pszStatement)
{
    // The function checked is SQL_API_SQLEXECDIRECT rather than the set's own catalog function.
    // The availability check therefore passes even where the driver lacks that function, and the
    // scripted SELECT reaches the driver.
    return OpenCatalogSet(set, SQL_API_SQLEXECDIRECT, CRecordset::forwardOnly, [&](HSTMT hstmt) {
        return ::SQLExecDirect(hstmt, CatalogText(pszStatement), SQL_NTS);
    });
}

// Keeps only the name and type columns, so the cases of the type filter test compare short rows
// such as "courier|TABLE".
std::vector<std::string> TableNames(CDatabase& db, LPCSTR pszTableType)
{
    return ReadRows<CTableSet>(
        db, [&](CTableSet& s) { return s.Open(NULL, NULL, NULL, pszTableType, CRecordset::forwardOnly); },
        [](CTableSet& s) { return Row(s.m_strTableName, s.m_strTableType); });
}

class CatalogSetsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The password comes from the bench's environment. noOdbcDialog makes a bad connect string
        // fail instead of opening a prompt.
        CString connect = CString("DSN=tavro;UID=sa;PWD=") + GetEnv("TAVRO_SA_PASSWORD").c_str();
        ASSERT_TRUE(m_db.OpenEx(connect, CDatabase::noOdbcDialog));
    }
    CDatabase m_db;
};

// Four NULL restrictions list every table and view of the fixture. The expected rows follow the
// driver's order, with REMARKS empty.
TEST_F(CatalogSetsTest, TableSetWalksEveryTableAndViewWithFourNullRestrictions)
{
    CTableSet set(&m_db);
    ASSERT_TRUE(set.Open(NULL, NULL, NULL, NULL, CRecordset::forwardOnly));
    // Open must leave the set on the first row, not before it.
    EXPECT_FALSE(set.IsBOF());
    std::vector<std::string> rows;
    while (!set.IsEOF())
    {
        rows.push_back(Row(set.m_strTableQualifier, set.m_strTableOwner, set.m_strTableName,
                           set.m_strTableType, set.m_strRemarks));
        set.MoveNext();
    }
    set.Close();
    set.Close();   // a second Close does nothing
    const std::vector<std::string> expected = {
        "tavro|public|SYS_DICT|TABLE|",
        "tavro|public|courier|TABLE|",
        "tavro|public|parcel|TABLE|",
        "tavro|public|parcel_view|VIEW|",
    };
    EXPECT_EQ(expected, rows);
}

// Each case reads through TableNames on a new set. The quoted 'TABLE' and the comma list show that
// the driver parses the type text itself, and the empty case shows that an empty text does not
// become NULL.
TEST_F(CatalogSetsTest, TableTypeRestrictionFiltersAndAnEmptyTextIsNotNull)
{
    const struct
    {
        LPCSTR pszTableType;
        std::vector<std::string> expected;
    } cases[] = {
        {"VIEW", {"parcel_view|VIEW"}},
        {"'TABLE'", {"SYS_DICT|TABLE", "courier|TABLE", "parcel|TABLE"}},
        {"TABLE,VIEW", {"SYS_DICT|TABLE", "courier|TABLE", "parcel|TABLE", "parcel_view|VIEW"}},
        // An empty text restricts to the empty type, which no table has.
        {"", {}},
    };
    // The type text is streamed with a failure, so the message names the restriction that failed.
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TableNames(m_db, c.pszTableType)) << c.pszTableType;
}

// A name that matches nothing still gives an open set, and it reports IsEOF and IsBOF together.
// Its members keep the empty values they had from the constructor.
TEST_F(CatalogSetsTest, AnEmptyResultIsAtBothEndsAtOnce)
{
    CTableSet set(&m_db);
    ASSERT_TRUE(set.Open(NULL, NULL, "no_such_table", NULL, CRecordset::forwardOnly));
    EXPECT_TRUE(set.IsOpen());
    EXPECT_TRUE(set.IsEOF());
    EXPECT_TRUE(set.IsBOF());
    EXPECT_STREQ("", set.m_strTableName);
}

// One case per set: its Open arguments for fixture objects and the rows the
// driver answers, every member of each row in column order.
struct CatalogCase
{
    // The label for SCOPED_TRACE, so a failure names its case.
    const char* set;
    // Opens, reads and closes on the given connection; one case may join several reads.
    std::function<std::vector<std::string>(CDatabase&)> read;
    std::vector<std::string> expected;
    bool exact;   // FALSE: the expected rows are among those read
};

const std::vector<CatalogCase>& CatalogCases()
{
    // Built once, on the first call. The lambdas capture nothing, so the table holds no state from
    // any test.
    static const std::vector<CatalogCase> cases = {
        {"CTableSet",
         [](CDatabase& db) {
             // The only case opened as a snapshot, which covers that open type next to
             // forwardOnly.
             return ReadRows<CTableSet>(
                 db, [](CTableSet& s) { return s.Open(NULL, "public", "SYS_DICT", NULL, CRecordset::snapshot); },
                 [](CTableSet& s) {
                     return Row(s.m_strTableQualifier, s.m_strTableOwner, s.m_strTableName, s.m_strTableType,
                                s.m_strRemarks);
                 });
         },
         {"tavro|public|SYS_DICT|TABLE|"},
         true},
        {"CColumnSet",
         [](CDatabase& db) {
             return ReadRows<CColumnSet>(
                 db, [](CColumnSet& s) { return s.Open(NULL, NULL, "courier", NULL, CRecordset::forwardOnly); },
                 [](CColumnSet& s) {
                     return Row(s.m_strTableQualifier, s.m_strTableOwner, s.m_strTableName, s.m_strColumnName,
                                s.m_nDataType, s.m_strTypeName, s.m_lPrecision, s.m_lLength, s.m_nScale,
                                s.m_nRadix, s.m_nNullable, s.m_strRemarks);
                 });
         },
         {"tavro|public|courier|courier_id|4|int4|10|4|0|10|0|",
          "tavro|public|courier|branch_code|5|int2|5|2|0|10|0|",
          "tavro|public|courier|courier_name|12|varchar|60|120|0|0|0|"},
         true},
        {"CForeignKeySet",
         [](CDatabase& db) {
             return ReadRows<CForeignKeySet>(
                 db,
                 [](CForeignKeySet& s) {
                     return s.Open(NULL, NULL, "courier", NULL, NULL, "parcel", CRecordset::forwardOnly);
                 },
                 [](CForeignKeySet& s) {
                     return Row(s.m_strPktableQualifier, s.m_strPktableOwner, s.m_strPktableName,
                                s.m_strPkcolumnName, s.m_strFktableQualifier, s.m_strFktableOwner,
                                s.m_strFktableName, s.m_strFkcolumnName, s.m_nKeySeq, s.m_nUpdateRule,
                                s.m_nDeleteRule, s.m_strFkName, s.m_strPkName);
                 });
         },
         {"tavro|public|courier|courier_id|tavro|public|parcel|courier_id|1|3|0|parcel_courier_fkey|courier_pkey",
          "tavro|public|courier|branch_code|tavro|public|parcel|branch_code|2|3|0|parcel_courier_fkey|courier_pkey"},
         true},
        {"CTypeInfoSet",
         [](CDatabase& db) {
             auto row = [](CTypeInfoSet& s) {
                 return Row(s.m_strTypeName, s.m_nDataType, s.m_lPrecision, s.m_strLiteralPrefix,
                            s.m_strLiteralSuffix, s.m_strCreateParams, s.m_nNullable, s.m_bCaseSensitive,
                            s.m_nSearchable, s.m_nUnsignedAttribute, s.m_bMoney, s.m_nAutoIncrement,
                            s.m_strLocalTypeName, s.m_nMinimumScale, s.m_nMaximumScale);
             };
             // Two reads on separate sets: SQL_INTEGER with forwardOnly, then SQL_VARCHAR with
             // AFX_DB_USE_DEFAULT_TYPE. The second set's rows are appended, so the expected list
             // has the int4 row first.
             std::vector<std::string> rows = ReadRows<CTypeInfoSet>(
                 db, [](CTypeInfoSet& s) { return s.Open(SQL_INTEGER, CRecordset::forwardOnly); }, row);
             std::vector<std::string> more = ReadRows<CTypeInfoSet>(
                 db, [](CTypeInfoSet& s) { return s.Open(SQL_VARCHAR, AFX_DB_USE_DEFAULT_TYPE); }, row);
             rows.insert(rows.end(), more.begin(), more.end());
             return rows;
         },
         {"int4|4|10||||1|0|2|0|0|0||0|0", "varchar|12|255|'|'|max. length|1|1|3|0|0|0||0|0"},
         true},
        {"CPrimaryKeySet",
         [](CDatabase& db) {
             return ReadRows<CPrimaryKeySet>(
                 db, [](CPrimaryKeySet& s) { return s.Open(NULL, NULL, "courier", CRecordset::forwardOnly); },
                 [](CPrimaryKeySet& s) {
                     return Row(s.m_strTableQualifier, s.m_strTableOwner, s.m_strTableName, s.m_strColumnName,
                                s.m_nKeySeq, s.m_strPkName);
                 });
         },
         {"tavro|public|courier|courier_id|1|courier_pkey", "tavro|public|courier|branch_code|2|courier_pkey"},
         true},
        {"CProcedureColumnSet",
         [](CDatabase& db) {
             return ReadRows<CProcedureColumnSet>(
                 db,
                 [](CProcedureColumnSet& s) {
                     return s.Open(NULL, NULL, "parcel_count", NULL, CRecordset::forwardOnly);
                 },
                 [](CProcedureColumnSet& s) {
                     return Row(s.m_strProcedureQualifier, s.m_strProcedureOwner, s.m_strProcedureName,
                                s.m_strColumnName, s.m_nColumnType, s.m_nDataType, s.m_strTypeName,
                                s.m_lPrecision, s.m_lLength, s.m_nScale, s.m_nRadix, s.m_nNullable,
                                s.m_strRemarks);
                 });
         },
         // The result (SQL_RETURN_VALUE, 5), then the parameter (SQL_PARAM_INPUT, 1).
         {"tavro|public|parcel_count||5|4|int4|10|4|0|10|2|",
          "tavro|public|parcel_count|p_courier|1|4|int4|10|4|0|10|2|"},
         true},
        {"CProcedureSet",
         [](CDatabase& db) {
             return ReadRows<CProcedureSet>(
                 db, [](CProcedureSet& s) { return s.Open(NULL, "public", "parcel_count", CRecordset::forwardOnly); },
                 [](CProcedureSet& s) {
                     return Row(s.m_strProcedureQualifier, s.m_strProcedureOwner, s.m_strProcedureName,
                                s.m_strRemarks, s.m_nProcedureType);
                 });
         },
         // psqlODBC answers REMARKS and the counts of columns 4 to 6 with
         // empty texts, and PROCEDURE_TYPE with 2 (SQL_PT_FUNCTION).
         {"|public|parcel_count||2"},
         true},
        // psqlODBC cannot show which column each of these members reads: it
        // lacks SQLColumnPrivileges, and its SQLProcedures answers REMARKS with an
        // empty text like the counts of columns 4 to 6. Here a statement stands
        // in for the catalog function: one row of its result columns in order,
        // each with a value of its own.
        {"CColumnPrivilegeSet on a row of its result's shape",
         [](CDatabase& db) {
             // The SELECT returns eight columns in the order DoFieldExchange binds them, each with
             // a different value. A member bound to the wrong column therefore shows up as a field
             // out of place in the row.
             return ReadRows<CColumnPrivilegeSet>(
                 db,
                 [](CColumnPrivilegeSet& s) {
                     return OpenOnStatement(s, "SELECT 'tavro'::varchar, 'public'::varchar, 'parcel'::varchar,"
                                               " 'weight'::varchar, '_SYSTEM'::varchar, 'sa'::varchar,"
                                               " 'UPDATE'::varchar, 'NO'::varchar");
                 },
                 [](CColumnPrivilegeSet& s) {
                     return Row(s.m_strTableQualifier, s.m_strTableOwner, s.m_strTableName, s.m_strColumnName,
                                s.m_strGrantor, s.m_strGrantee, s.m_strPrivilege, s.m_strIsGrantable);
                 });
         },
         {"tavro|public|parcel|weight|_SYSTEM|sa|UPDATE|NO"},
         true},
        {"CProcedureSet on a row of its result's shape",
         [](CDatabase& db) {
             // The counts 4, 5 and 6 and a non-empty remark are all distinct. A matching row
             // therefore shows that m_strRemarks comes from the seventh column and
             // m_nProcedureType from the eighth, not from the counts.
             return ReadRows<CProcedureSet>(
                 db,
                 [](CProcedureSet& s) {
                     // Columns 4 to 6: input parameters, output parameters, result sets.
                     return OpenOnStatement(s, "SELECT 'tavro'::varchar, 'public'::varchar,"
                                               " 'parcel_count'::varchar, 4, 5, 6,"
                                               " 'Parcels of one courier'::varchar, 1::smallint");
                 },
                 [](CProcedureSet& s) {
                     return Row(s.m_strProcedureQualifier, s.m_strProcedureOwner, s.m_strProcedureName,
                                s.m_strRemarks, s.m_nProcedureType);
                 });
         },
         // PROCEDURE_TYPE 1 is SQL_PT_PROCEDURE.
         {"tavro|public|parcel_count|Parcels of one courier|1"},
         true},
        {"CSpecialColumnSet",
         [](CDatabase& db) {
             return ReadRows<CSpecialColumnSet>(
                 db,
                 [](CSpecialColumnSet& s) {
                     // SQL_ROWVER asks for the columns that change whenever a row is updated.
                     // Against this driver that is the xmin system column of the expected row.
                     return s.Open(SQL_ROWVER, NULL, NULL, "parcel", SQL_SCOPE_CURROW, SQL_NULLABLE,
                                   CRecordset::forwardOnly);
                 },
                 [](CSpecialColumnSet& s) {
                     return Row(s.m_nScope, s.m_strColumnName, s.m_nDataType, s.m_strTypeName, s.m_lPrecision,
                                s.m_lLength, s.m_nScale, s.m_nPseudoColumn);
                 });
         },
         {"0|xmin|4|xid|10|4|0|2"},
         true},
        {"CStatisticsSet",
         [](CDatabase& db) {
             return ReadRows<CStatisticsSet>(
                 db,
                 [](CStatisticsSet& s) {
                     // Each column of an index is its own row, so the two-column
                     // parcel_courier_idx gives two rows, with SEQ_IN_INDEX 1 and 2.
                     return s.Open(NULL, NULL, "parcel", SQL_INDEX_ALL, SQL_QUICK, CRecordset::forwardOnly);
                 },
                 [](CStatisticsSet& s) {
                     return Row(s.m_strTableQualifier, s.m_strTableOwner, s.m_strTableName, s.m_nNonUnique,
                                s.m_strIndexQualifier, s.m_strIndexName, s.m_nType, s.m_nSeqInIndex,
                                s.m_strColumnName, s.m_strCollation, s.m_lCardinality, s.m_lPages,
                                s.m_strFilterCondition);
                 });
         },
         {"tavro|public|parcel|0|public|parcel_pkey|3|1|parcel_no|A|0|0|",
          "tavro|public|parcel|0|public|parcel_courier_idx|3|1|courier_id|A|0|0|",
          "tavro|public|parcel|0|public|parcel_courier_idx|3|2|parcel_no|A|0|0|"},
         true},
        {"CTablePrivilegeSet",
         [](CDatabase& db) {
             // The grants on parcel can include further rows, so this case is marked not exact: it
             // only requires both listed rows to be among those read.
             return ReadRows<CTablePrivilegeSet>(
                 db, [](CTablePrivilegeSet& s) { return s.Open(NULL, NULL, "parcel", CRecordset::forwardOnly); },
                 [](CTablePrivilegeSet& s) {
                     return Row(s.m_strTableQualifier, s.m_strTableOwner, s.m_strTableName, s.m_strGrantor,
                                s.m_strGrantee, s.m_strPrivilege, s.m_strIsGrantable);
                 });
         },
         {"tavro|public|parcel|_SYSTEM|sa|SELECT|YES", "tavro|public|parcel|_SYSTEM|sa|UPDATE|YES"},
         false},
    };
    return cases;
}

TEST_F(CatalogSetsTest, EachSetYieldsTheRowsOfItsCatalogFunction)
{
    // The cases run one after another on the fixture's single connection.
    for (const CatalogCase& c : CatalogCases())
    {
        SCOPED_TRACE(c.set);
        std::vector<std::string> rows = c.read(m_db);
        // Exact cases compare the whole list, order included; the others look up each expected row
        // on its own.
        if (c.exact)
        {
            EXPECT_EQ(c.expected, rows);
            continue;
        }
        for (const std::string& row : c.expected)
            EXPECT_NE(rows.end(), std::find(rows.begin(), rows.end(), row)) << row;
    }
}

TEST_F(CatalogSetsTest, AMissingCatalogFunctionMakesOpenReturnFalseWithoutRaising)
{
    // psqlODBC has no SQLColumnPrivileges: the driver manager says so.
    SQLUSMALLINT nSupported = 1;
    // The precondition is asserted first, so the test stops instead of passing for some other
    // reason if the driver ever provides the function.
    ASSERT_TRUE(SQL_SUCCEEDED(::SQLGetFunctions(m_db.m_hdbc, SQL_API_SQLCOLUMNPRIVILEGES, &nSupported)));
    ASSERT_EQ(0, nSupported);

    CColumnPrivilegeSet set(&m_db);
    // On an open connection the constructor already holds a statement. The test keeps it to show
    // that Open's early FALSE leaves that statement in place.
    HSTMT hstmtOfConstructor = set.m_hstmt;
    ASSERT_NE(kNoStatement, hstmtOfConstructor);
    BOOL bOpened = TRUE;
    // A missing function gives a FALSE return, not a CDBException.
    EXPECT_NO_THROW(bOpened = set.Open(NULL, NULL, "parcel", "weight", CRecordset::forwardOnly));
    EXPECT_FALSE(bOpened);
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(hstmtOfConstructor, set.m_hstmt) << "the constructor's statement stays with the set";
    // m_nFields and the members keep their constructor values after the refused Open.
    EXPECT_EQ(8u, set.m_nFields);
    EXPECT_STREQ("", set.m_strTableName);
    // Only Close gives up the statement the constructor took.
    set.Close();
    EXPECT_EQ(kNoStatement, set.m_hstmt);
}

// This test has no fixture: the CDatabase here is never opened.
TEST(CatalogSetsWithoutConnectionTest, OpenOnAConnectionThatIsNotOpenReturnsFalse)
{
    CDatabase db;
    CTableSet set(&db);
    // Without an open connection the constructor holds no statement, unlike on the fixture's
    // connection.
    EXPECT_EQ(kNoStatement, set.m_hstmt);
    BOOL bOpened = TRUE;
    EXPECT_NO_THROW(bOpened = set.Open(NULL, NULL, NULL, NULL, CRecordset::forwardOnly));
    EXPECT_FALSE(bOpened);
    EXPECT_FALSE(set.IsOpen());
    // A set that never opened reports IsEOF.
    EXPECT_TRUE(set.IsEOF());

    // Open also returns FALSE for a set built with no database at all.
    CTableSet setWithoutConnection(NULL);
    EXPECT_FALSE(setWithoutConnection.Open(NULL, NULL, NULL, NULL, CRecordset::forwardOnly));
}

TEST_F(CatalogSetsTest, ARejectedCatalogCallRaisesWithTheDiagnosticsAndClosesTheSet)
{
    // The primary keys of no named table: the driver manager refuses the null name.
    CPrimaryKeySet set(&m_db);
    CDBException* caught = NULL;
    try
    {
        // No return value is expected here. The exception is caught by pointer so its fields can
        // be checked after the try.
        set.Open(NULL, NULL, NULL, CRecordset::forwardOnly);
    }
    catch (CDBException* e)
    {
        caught = e;
    }
    ASSERT_NE(nullptr, caught);
    EXPECT_EQ(SQL_ERROR, caught->m_nRetCode);
    // The driver manager's SQLSTATE appears in m_strStateNativeOrigin; the text is streamed with
    // the failure so the message shows what arrived.
    EXPECT_NE(-1, caught->m_strStateNativeOrigin.Find("State:HY009"))
        << static_cast<LPCSTR>(caught->m_strStateNativeOrigin);
    EXPECT_FALSE(caught->m_strError.IsEmpty());
    caught->Delete();
    // The set was already closed before the throw: it has no statement and reports IsEOF.
    EXPECT_FALSE(set.IsOpen());
    EXPECT_EQ(kNoStatement, set.m_hstmt);
    EXPECT_TRUE(set.IsEOF());

    // The closed set opens again on a fresh statement.
    ASSERT_TRUE(set.Open(NULL, NULL, "courier", CRecordset::forwardOnly));
    // The reopened set stands on courier's first key column, courier_id with KEY_SEQ 1.
    ASSERT_FALSE(set.IsEOF());
    EXPECT_STREQ("courier_id", set.m_strColumnName);
}

TEST_F(CatalogSetsTest, AClosedSetOpensAgainWithTheSameRows)
{
    CTableSet set(&m_db);
    // Two passes on one object check that Close leaves nothing behind that would stop a second
    // Open.
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        SCOPED_TRACE(nPass);
        // parcel_view is the only view, so a single MoveNext reaches the end.
        ASSERT_TRUE(set.Open(NULL, NULL, NULL, "VIEW", CRecordset::forwardOnly));
        ASSERT_FALSE(set.IsEOF());
        EXPECT_STREQ("parcel_view", set.m_strTableName);
        set.MoveNext();
        EXPECT_TRUE(set.IsEOF());
        set.Close();
        EXPECT_FALSE(set.IsOpen());
        EXPECT_EQ(kNoStatement, set.m_hstmt);
    }
}

// The shared open with a scripted driver answer in front of the real
// SQLTables call: first `stillExecuting` answers SQL_STILL_EXECUTING, then the
// real call runs and its result is replaced by `answer` (unless it is 0).
TEST_F(CatalogSetsTest, TheOpenCallsAgainWhileStillExecutingAndGoesOnForEveryCheckedResult)
{
    // stillExecuting is the number of SQL_STILL_EXECUTING answers before the real call. A nonzero
    // answer replaces the real call's result. opens says whether OpenCatalogSet should succeed.
    // The last case passes 3, which is none of the codes named in the other cases, and expects it
    // to be refused.
    const struct
    {
        int stillExecuting;
        RETCODE answer;
        bool opens;
    } cases[] = {
        {3, 0, true},
        {0, SQL_SUCCESS_WITH_INFO, true},
        {0, SQL_NEED_DATA, true},
        {0, SQL_NO_DATA_FOUND, true},
        {1, SQL_ERROR, false},
        {0, SQL_INVALID_HANDLE, false},
        {0, 3, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.answer);
        CTableSet set(&m_db);
        int nCalls = 0;
        // Takes the place of the callback that CTableSet::Open would build. It counts every call
        // and answers SQL_STILL_EXECUTING while nCalls is below stillExecuting. After that it runs
        // the real SQLTables restricted to SYS_DICT.
        auto scriptedTables = [&](HSTMT hstmt) -> RETCODE {
            if (nCalls++ < c.stillExecuting)
                return SQL_STILL_EXECUTING;
            RETCODE rc = ::SQLTables(hstmt, NULL, SQL_NTS, NULL, SQL_NTS, CatalogText("SYS_DICT"), SQL_NTS,
                                     NULL, SQL_NTS);
            // The real call has already run when its code is replaced, so its result is still
            // pending on the statement and a case that opens can fetch SYS_DICT.
            return c.answer != 0 ? c.answer : rc;
        };
        CDBException* caught = NULL;
        BOOL bOpened = FALSE;
        try
        {
            bOpened = OpenCatalogSet(set, SQL_API_SQLTABLES, CRecordset::forwardOnly, scriptedTables);
        }
        catch (CDBException* e)
        {
            caught = e;
        }
        // The call count is stillExecuting + 1. For example, {3, 0, true} gives three
        // SQL_STILL_EXECUTING answers and then a fourth, real call.
        EXPECT_EQ(c.stillExecuting + 1, nCalls);
        // SQL_SUCCESS_WITH_INFO, SQL_NEED_DATA and SQL_NO_DATA_FOUND all let the open go on to the
        // first row.
        if (c.opens)
        {
            EXPECT_TRUE(bOpened);
            ASSERT_FALSE(set.IsEOF());
            EXPECT_STREQ("SYS_DICT", set.m_strTableName);
        }
        else
        {
            ASSERT_NE(nullptr, caught);
            // The exception carries the scripted code, not the real result: SQL_ERROR,
            // SQL_INVALID_HANDLE or 3.
            EXPECT_EQ(c.answer, caught->m_nRetCode);
            caught->Delete();
            EXPECT_FALSE(set.IsOpen());
            EXPECT_EQ(kNoStatement, set.m_hstmt);
        }
    }

    // A function the driver lacks is never called.
    CTableSet set(&m_db);
    int nCalls = 0;
    // The id passed is SQL_API_SQLCOLUMNPRIVILEGES, which this driver lacks. Availability is
    // checked before the callback runs, so the result is FALSE and nCalls stays 0.
    EXPECT_FALSE(OpenCatalogSet(set, SQL_API_SQLCOLUMNPRIVILEGES, CRecordset::forwardOnly, [&](HSTMT) -> RETCODE {
        ++nCalls;
        return SQL_SUCCESS;
    }));
    EXPECT_EQ(0, nCalls);
}

}  // namespace
