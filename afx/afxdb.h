// ODBC classes of the class-library layer: a connection (CDatabase), a record
// set over a statement of that connection (CRecordset) with its record-field
// exchange, and the exception that ODBC failures raise (CDBException).
//
// The record sets are read-only and fetch one row at a time: that is all the
// programs ask of them. A derived set runs its own statement in its own Open,
// with the steps of the set-up below (SetState, AllocHstmt, OnSetOptions, ...).
#ifndef AFX_AFXDB_H
#define AFX_AFXDB_H

#include <windows.h>
#include <sql.h>
#include <sqlext.h>

#include <vector>

#include "afxstr.h"
#include "afxexcept.h"

class CDatabase;
class CRecordset;

// Raised for a failed ODBC call; thrown as a heap pointer like every exception
// of the layer.
class CDBException : public CException
{
public:
    explicit CDBException(RETCODE nRetCode = SQL_SUCCESS);

    // m_strError, cut to nMaxError bytes with its terminating NUL.
    BOOL GetErrorMessage(LPSTR pszError, UINT nMaxError) const override;

    RETCODE m_nRetCode;
    // One line per diagnostic record: the driver's message text ...
    CString m_strError;
    // ... and "State:<SQLSTATE>,Native:<code>,Origin:<[component]...>".
    CString m_strStateNativeOrigin;
};

// Throws a CDBException for nRetCode; for SQL_ERROR it carries the diagnostic
// records of hstmt (or of pdb's connection when hstmt is null).
[[noreturn]] void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt);

// One ODBC connection. The environment handle behind all connections is the
// process's own (ODBC 3), made at the first OpenEx.
class CDatabase
{
public:
    enum DbOpenOptions
    {
        noOdbcDialog = 0x0008,   // the driver may not prompt: what is missing fails
    };

    CDatabase();
    virtual ~CDatabase();

    // Connects with a full ODBC connection string (SQLDriverConnect). Without
    // an option the driver prompts only for what is missing. TRUE: connected;
    // FALSE: the user cancelled the driver's dialog. Any failure raises a
    // CDBException carrying the driver's diagnostics. The completed connection
    // string (password included) is not kept.
    virtual BOOL OpenEx(LPCSTR lpszConnectString, DWORD dwOptions = 0);
    // Closes the record sets still open on the connection, then disconnects.
    // Does nothing when not connected.
    virtual void Close();
    BOOL IsOpen() const { return m_hdbc != SQL_NULL_HDBC; }

    // Seconds a connection attempt may take (15 unless changed before OpenEx).
    void SetLoginTimeout(DWORD dwSeconds) { m_dwLoginTimeout = dwSeconds; }
    // Seconds a statement on this connection may run (15 unless changed).
    void SetQueryTimeout(DWORD dwSeconds) { m_dwQueryTimeout = dwSeconds; }

    HDBC m_hdbc;
    DWORD m_dwLoginTimeout;
    DWORD m_dwQueryTimeout;

private:
    CDatabase(const CDatabase&) = delete;
    CDatabase& operator=(const CDatabase&) = delete;

    // Record sets holding a statement of this connection.
    friend class CRecordset;
    std::vector<CRecordset*> m_recordsets;
};

// The open type that stands for the set's default (m_nDefaultType).
#define AFX_DB_USE_DEFAULT_TYPE (0xFFFFFFFF)

// Record-field exchange: DoFieldExchange lists the set's fields, and each
// RFX_ call binds or fills one of them. Fields are numbered in the order they
// are listed; the k-th field is bound to result column k (SkipColumns lets a
// set leave result columns out).
class CFieldExchange
{
public:
    enum RFX_Operation
    {
        BindFieldToColumn,  // first fetch: bind each field to its column
        Fixup,              // after each fetch: move the fetched values into the members
    };
    enum FieldType
    {
        noFieldType = -1,
        outputColumn = 0,
    };

    CFieldExchange(UINT nOperation, CRecordset* prs);

    void SetFieldType(UINT nFieldType) { m_nFieldType = nFieldType; }
    // The next field is bound nColumns columns further on; the skipped result
    // columns are not fetched.
    void SkipColumns(UINT nColumns) { m_nNextColumn += nColumns; }

    UINT m_nOperation;
    CRecordset* m_prs;
    UINT m_nFieldType;
    // Fields exchanged so far, and the result column the next field binds to.
    UINT m_nFields;
    UINT m_nNextColumn;
};

// Each RFX_ call exchanges the next field. A NULL column value reads as the
// empty text, 0 or FALSE. szName names the column for the reader of the code;
// the position alone chooses the column.
//
// Text column: up to nMaxLength bytes (a longer value arrives cut to that
// length). nColumnType and nScale describe the column; they do not choose it.
void RFX_Text(CFieldExchange* pFX, LPCSTR szName, CString& value, int nMaxLength = 255,
              int nColumnType = SQL_VARCHAR, short nScale = 0);
void RFX_Int(CFieldExchange* pFX, LPCSTR szName, int& value);
void RFX_Long(CFieldExchange* pFX, LPCSTR szName, long& value);
// Nonzero column values read as TRUE.
void RFX_Bool(CFieldExchange* pFX, LPCSTR szName, BOOL& value);

// The description of one result column, read when a set opens.
struct CODBCFieldInfo
{
    CString m_strName;
    SWORD m_nSQLType;
    SQLULEN m_nPrecision;
    SWORD m_nScale;
    SWORD m_nNullability;
};

class CRecordset
{
public:
    enum OpenType
    {
        dynaset = 0,
        snapshot = 1,
        forwardOnly = 2,
        dynamic = 3,
    };
    enum OpenOptions
    {
        none = 0x0,
        readOnly = 0x0004,
    };

    // Allocates the set's statement at once when pDatabase is open.
    explicit CRecordset(CDatabase* pDatabase = NULL);
    virtual ~CRecordset();

    virtual CString GetDefaultConnect();
    virtual CString GetDefaultSQL();
    virtual void DoFieldExchange(CFieldExchange* pFX);

    // Frees the statement and the field storage; a closed set stays closed.
    virtual void Close();
    // TRUE from a successful open up to Close.
    BOOL IsOpen() const { return m_hstmt != SQL_NULL_HSTMT && m_nResultCols > 0; }
    BOOL IsEOF() const { return m_bEOF; }
    BOOL IsBOF() const { return m_bBOF; }

    void MoveNext() { Move(1, SQL_FETCH_NEXT); }
    // Fetches a row (SQLFetchScroll with wFetchType). The first fetch binds the
    // fields; a fetch past the last row sets IsEOF, and further fetches keep it.
    // Raises CDBException when the fetch fails or the set holds no statement.
    virtual void Move(long nRows, WORD wFetchType = SQL_FETCH_RELATIVE);

    // Set-up steps of an open, in the order a derived set's Open runs them.
    // TRUE for SQL_SUCCESS, SQL_SUCCESS_WITH_INFO, SQL_NEED_DATA and
    // SQL_NO_DATA_FOUND (as signed 16-bit results); FALSE for anything else.
    BOOL Check(RETCODE nRetCode) const;
    // Records the open type (AFX_DB_USE_DEFAULT_TYPE: m_nDefaultType), the SQL
    // text and the options.
    void SetState(int nOpenType, LPCSTR lpszSQL, DWORD dwOptions);
    // Makes sure the set has a statement on its connection; FALSE when it
    // cannot have one (no open connection, or the driver refuses).
    BOOL AllocHstmt();
    // Applies the connection's statement options and the cursor of the open type.
    virtual void OnSetOptions(HSTMT hstmt);
    // Length and status storage for m_nFields fields.
    void AllocStatusArrays();
    // Reads the number of result columns and their descriptions; raises
    // CDBException when they cannot be read.
    void AllocAndCacheFieldInfo();
    // Storage for one row of m_nFields fields.
    void AllocRowset();
    // Throws a CDBException for nRetCode with the diagnostics of hstmt.
    [[noreturn]] void ThrowDBException(RETCODE nRetCode, HSTMT hstmt = SQL_NULL_HSTMT);

    // For the RFX_ functions: field nField (1-based), its value buffer (made
    // nBytes long) and its length/indicator. Raise CDBException when the set
    // lists more fields than m_nFields.
    char* FieldValue(UINT nField, size_t nBytes);
    SQLLEN& FieldLength(UINT nField);

    // Settings a derived set makes in its constructor.
    UINT m_nFields;
    UINT m_nDefaultType;
    // What the last SetState recorded.
    UINT m_nOpenType;
    DWORD m_dwOptions;
    CString m_strSQL;

    CDatabase* m_pDatabase;
    HSTMT m_hstmt;
    // Result columns of the open set and their descriptions.
    short m_nResultCols;
    std::vector<CODBCFieldInfo> m_rgODBCFieldInfos;
    // Past the last row / before the first one; both TRUE while closed.
    BOOL m_bEOF;
    BOOL m_bBOF;

private:
    CRecordset(const CRecordset&) = delete;
    CRecordset& operator=(const CRecordset&) = delete;

    void CheckFieldNumber(UINT nField);
    void Unregister();

    std::vector<SQLLEN> m_rgLengths;             // per field, from AllocStatusArrays
    std::vector<std::vector<char>> m_rgValues;   // per field, from AllocRowset
    BOOL m_bBound;
};

#endif
