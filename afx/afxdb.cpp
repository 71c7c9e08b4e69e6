/*
 * Reaches ODBC through one lazily made process environment and opens connections with
 * SQLDriverConnect. It gives record sets statement handles, and the connection keeps a list of
 * those sets so its Close can close them first. The first Move runs DoFieldExchange in bind mode,
 * binding each listed field's buffer and length indicator to its result column. Each successful
 * fetch then runs it in fixup mode, which copies those buffers into the set's members. Failures
 * become heap-allocated CDBException objects that carry each diagnostic record's text plus its
 * state, native code and origin.
 */
#include "afxdb.h"
#include "afxapp.h"

#include <algorithm>
#include <cstring>

namespace {

// The process's ODBC environment: made at the first connection, freed at exit.
class OdbcEnvironment
{
public:
    OdbcEnvironment()
    {
        // On failure the handle stays null, so OpenEx raises an exception instead of using a
        // half-made environment.
        if (!SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_henv)))
        {
            m_henv = SQL_NULL_HENV;
            return;
        }
        // ODBC 3 behaviour must be declared before any connection handle is allocated on the
        // environment.
        if (!SQL_SUCCEEDED(::SQLSetEnvAttr(m_henv, SQL_ATTR_ODBC_VERSION,
                                           reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0)))
        {
            ::SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
            m_henv = SQL_NULL_HENV;
        }
    }
    ~OdbcEnvironment()
    {
        if (m_henv != SQL_NULL_HENV)
            ::SQLFreeHandle(SQL_HANDLE_ENV, m_henv);
    }
    SQLHENV Handle() const { return m_henv; }

private:
    SQLHENV m_henv = SQL_NULL_HENV;
};

SQLHENV AfxOdbcEnvironment()
{
    // A function-local static is made on the first call and destroyed at process exit. A failed
    // creation is not retried, so later calls keep returning null.
    static OdbcEnvironment environment;
    return environment.Handle();
}

// Appends every diagnostic record of one handle to the exception's texts.
void AppendDiagnostics(CDBException& e, SQLSMALLINT nHandleType, SQLHANDLE handle)
{
    // Diagnostic records are numbered from 1. The loop ends at the first record SQLGetDiagRec does
    // not return, normally SQL_NO_DATA just after the last one.
    for (SQLSMALLINT nRecord = 1;; ++nRecord)
    {
        SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {0};
        SQLINTEGER nNative = 0;
        SQLSMALLINT nTextLength = 0;
        std::vector<char> text(512);
        SQLRETURN rc = ::SQLGetDiagRec(nHandleType, handle, nRecord, state, &nNative,
                                       reinterpret_cast<SQLCHAR*>(text.data()),
                                       static_cast<SQLSMALLINT>(text.size()), &nTextLength);
        // nTextLength is the full length without its terminator. A 700-character message overflows
        // the 512-byte buffer, so it is read again into 701 bytes.
        if (rc == SQL_SUCCESS_WITH_INFO && nTextLength >= static_cast<SQLSMALLINT>(text.size()))
        {
            // A longer message than the first buffer: read it again whole.
            text.assign(static_cast<size_t>(nTextLength) + 1, '\0');
            rc = ::SQLGetDiagRec(nHandleType, handle, nRecord, state, &nNative,
                                 reinterpret_cast<SQLCHAR*>(text.data()),
                                 static_cast<SQLSMALLINT>(text.size()), &nTextLength);
        }
        if (rc != SQL_SUCCESS && rc != SQL_SUCCESS_WITH_INFO)
            break;
        // Makes sure the text is terminated even if the driver filled the buffer to its end.
        text.back() = '\0';

        // The message begins with the components it passed, "[vendor][driver]...".
        const char* pszMessage = text.data();
        const char* pszText = pszMessage;
        // Example: "[Vendor][Driver]Syntax error" leaves pszText at "Syntax error", and strOrigin
        // becomes "[Vendor][Driver]". A '[' with no ']' stops the scan, and the rest counts as
        // message text.
        while (*pszText == '[')
        {
            const char* pszClose = std::strchr(pszText, ']');
            if (!pszClose)
                break;
            pszText = pszClose + 1;
        }
        CString strOrigin(pszMessage, static_cast<int>(pszText - pszMessage));

        e.m_strError += pszText;
        e.m_strError += "\n";
        CString strLine;
        strLine.Format("State:%s,Native:%ld,Origin:%s\n", reinterpret_cast<const char*>(state),
                       static_cast<long>(nNative), static_cast<LPCSTR>(strOrigin));
        e.m_strStateNativeOrigin += strLine;
    }
}

// The exception for nRetCode, with the diagnostics of the handle for SQL_ERROR.
CDBException* NewDBException(RETCODE nRetCode, SQLSMALLINT nHandleType, SQLHANDLE handle)
{
    CDBException* e = new CDBException(nRetCode);
    // Only SQL_ERROR reads diagnostics. Other codes, such as SQL_INVALID_HANDLE, get only the
    // generic line below.
    if (nRetCode == SQL_ERROR && handle != SQL_NULL_HANDLE)
        AppendDiagnostics(*e, nHandleType, handle);
    // This also covers SQL_ERROR with no records, so m_strError is never empty.
    if (e->m_strError.IsEmpty())
        e->m_strError.Format("ODBC call failed with result %d.\n", static_cast<int>(nRetCode));
    return e;
}

}  // namespace

// ---------------------------------------------------------------- CDBException

CDBException::CDBException(RETCODE nRetCode)
    : m_nRetCode(nRetCode)
{
}

BOOL CDBException::GetErrorMessage(LPSTR pszError, UINT nMaxError) const
{
    if (!pszError || nMaxError == 0)
        return FALSE;
    // lstrcpynA copies at most nMaxError - 1 characters and then the NUL.
    lstrcpynA(pszError, m_strError, static_cast<int>(nMaxError));
    return TRUE;
}

void AfxThrowDBException(RETCODE nRetCode, CDatabase* pdb, HSTMT hstmt)
{
    // Statement diagnostics come before connection ones. If neither handle exists, the null handle
    // leads to the generic message.
    if (hstmt != SQL_NULL_HSTMT)
        throw NewDBException(nRetCode, SQL_HANDLE_STMT, hstmt);
    throw NewDBException(nRetCode, SQL_HANDLE_DBC, pdb ? pdb->m_hdbc : SQL_NULL_HDBC);
}

// ------------------------------------------------------------------- CDatabase

CDatabase::CDatabase()
    : m_hdbc(SQL_NULL_HDBC),
      m_dwLoginTimeout(15),
      m_dwQueryTimeout(15)
{
}

CDatabase::~CDatabase()
{
    // Close shuts the remaining record sets before disconnecting, so their statements are freed
    // while the connection still exists.
    Close();
}

BOOL CDatabase::OpenEx(LPCSTR lpszConnectString, DWORD dwOptions)
{
    // Opening again first drops the current connection and its record sets.
    Close();

    SQLHENV henv = AfxOdbcEnvironment();
    if (henv == SQL_NULL_HENV)
        throw NewDBException(SQL_ERROR, SQL_HANDLE_ENV, SQL_NULL_HANDLE);

    // Copied before the handle exists, so running out of memory here leaks no
    // handle. No completed connection string is asked back: the password in it
    // would outlive the call.
    CString strConnect(lpszConnectString);

    SQLHDBC hdbc = SQL_NULL_HDBC;
    RETCODE rc = ::SQLAllocHandle(SQL_HANDLE_DBC, henv, &hdbc);
    if (!SQL_SUCCEEDED(rc))
        throw NewDBException(rc, SQL_HANDLE_ENV, henv);

    // A driver that has no login time-out connects all the same.
    ::SQLSetConnectAttr(hdbc, SQL_ATTR_LOGIN_TIMEOUT,
                        reinterpret_cast<SQLPOINTER>(static_cast<ULONG_PTR>(m_dwLoginTimeout)), 0);

    // Without noOdbcDialog the driver may ask for what the string lacks.
    SQLUSMALLINT nCompletion = (dwOptions & noOdbcDialog) ? SQL_DRIVER_NOPROMPT : SQL_DRIVER_COMPLETE;
    // With SQL_DRIVER_COMPLETE the driver needs a window for its dialog. That is the main window,
    // or the desktop when there is none; without prompting the handle stays NULL.
    HWND hwndPrompt = NULL;
    if (nCompletion != SQL_DRIVER_NOPROMPT)
    {
        CWinApp* pApp = AfxGetApp();
        hwndPrompt = pApp && pApp->m_pMainWnd ? pApp->m_pMainWnd->GetSafeHwnd() : ::GetDesktopWindow();
    }

    rc = ::SQLDriverConnect(hdbc, hwndPrompt,
                            reinterpret_cast<SQLCHAR*>(const_cast<char*>(static_cast<LPCSTR>(strConnect))),
                            SQL_NTS, NULL, 0, NULL, nCompletion);
    // SQL_NO_DATA means the user cancelled the driver's dialog. This is not an error: the handle
    // is freed and FALSE is returned.
    if (rc == SQL_NO_DATA)
    {
        ::SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        return FALSE;
    }
    if (!SQL_SUCCEEDED(rc))
    {
        // The diagnostics belong to hdbc, so they are read before it is freed.
        CDBException* e = NewDBException(rc, SQL_HANDLE_DBC, hdbc);
        ::SQLFreeHandle(SQL_HANDLE_DBC, hdbc);
        throw e;
    }
    // m_hdbc is set only here, so IsOpen stays FALSE on every path that fails.
    m_hdbc = hdbc;
    return TRUE;
}

void CDatabase::Close()
{
    // Each set's Close takes itself off the list.
    std::vector<CRecordset*> recordsets(m_recordsets);
    // Loops over a copy, because each Close calls Unregister, which erases the set from
    // m_recordsets.
    for (CRecordset* prs : recordsets)
        prs->Close();
    m_recordsets.clear();

    if (m_hdbc == SQL_NULL_HDBC)
        return;
    ::SQLDisconnect(m_hdbc);
    ::SQLFreeHandle(SQL_HANDLE_DBC, m_hdbc);
    m_hdbc = SQL_NULL_HDBC;
}

// -------------------------------------------------------------- CFieldExchange

CFieldExchange::CFieldExchange(UINT nOperation, CRecordset* prs)
    : m_nOperation(nOperation),
      m_prs(prs),
      m_nFieldType(static_cast<UINT>(noFieldType)),
      m_nFields(0),
      m_nNextColumn(1)
{
}

namespace {

// Numbers the next output field and its column; FALSE for fields of other types.
bool NextOutputField(CFieldExchange* pFX, UINT* pnField, SQLUSMALLINT* pnColumn)
{
    // Fields of other types take no field number and no column. Example: after SkipColumns(2) at
    // column 1, the next output field binds column 3.
    if (pFX->m_nFieldType != static_cast<UINT>(CFieldExchange::outputColumn))
        return false;
    *pnField = ++pFX->m_nFields;
    *pnColumn = static_cast<SQLUSMALLINT>(pFX->m_nNextColumn++);
    return true;
}

}  // namespace

void RFX_Text(CFieldExchange* pFX, LPCSTR /*szName*/, CString& value, int nMaxLength,
              int /*nColumnType*/, short /*nScale*/)
{
    UINT nField;
    SQLUSMALLINT nColumn;
    if (!NextOutputField(pFX, &nField, &nColumn))
        return;
    CRecordset* prs = pFX->m_prs;
    // The buffer holds nMaxLength bytes plus a terminator, so 255 gives 256 bytes. A length of 0
    // or less gives one byte, room for only the NUL.
    const size_t nMax = nMaxLength > 0 ? static_cast<size_t>(nMaxLength) : 0;
    char* pBuffer = prs->FieldValue(nField, nMax + 1);
    SQLLEN& nLength = prs->FieldLength(nField);

    if (pFX->m_nOperation == CFieldExchange::BindFieldToColumn)
    {
        // The driver keeps the buffer and nLength addresses until the statement is freed.
        // FieldValue keeps them in place as long as the size asked for stays the same.
        RETCODE rc = ::SQLBindCol(prs->m_hstmt, nColumn, SQL_C_CHAR, pBuffer,
                                  static_cast<SQLLEN>(nMax + 1), &nLength);
        if (!prs->Check(rc))
            prs->ThrowDBException(rc, prs->m_hstmt);
    }
    else if (pFX->m_nOperation == CFieldExchange::Fixup)
    {
        if (nLength == SQL_NULL_DATA)
        {
            value.Empty();
            return;
        }
        // A value longer than the buffer arrives cut, with its full length (or
        // SQL_NO_TOTAL) as the length: then only what the buffer holds is taken.
        size_t nTaken = static_cast<size_t>(nLength);
        // Example: with nMax 255, a 300-byte value reports 300, and strnlen takes the 255 bytes
        // the buffer holds. SQL_NO_TOTAL is negative and takes the same path.
        if (nLength < 0 || nTaken > nMax)
            nTaken = strnlen(pBuffer, nMax);
        value = CString(pBuffer, static_cast<int>(nTaken));
    }
}

namespace {

// Integer fields are fetched as 32-bit signed values into the set's storage.
bool ExchangeInteger(CFieldExchange* pFX, SQLINTEGER* pnValue)
{
    UINT nField;
    SQLUSMALLINT nColumn;
    if (!NextOutputField(pFX, &nField, &nColumn))
        return false;
    CRecordset* prs = pFX->m_prs;
    // SQL_C_SLONG has the driver convert the column into a 4-byte signed integer.
    char* pBuffer = prs->FieldValue(nField, sizeof(SQLINTEGER));
    SQLLEN& nLength = prs->FieldLength(nField);

    if (pFX->m_nOperation == CFieldExchange::BindFieldToColumn)
    {
        RETCODE rc = ::SQLBindCol(prs->m_hstmt, nColumn, SQL_C_SLONG, pBuffer, sizeof(SQLINTEGER), &nLength);
        if (!prs->Check(rc))
            prs->ThrowDBException(rc, prs->m_hstmt);
        // Binding returns false, so the RFX_ callers leave their member untouched; only Fixup
        // assigns it.
        return false;
    }
    if (pFX->m_nOperation != CFieldExchange::Fixup)
        return false;
    if (nLength == SQL_NULL_DATA)
        *pnValue = 0;
    else
        std::memcpy(pnValue, pBuffer, sizeof(SQLINTEGER));
    return true;
}

}  // namespace

void RFX_Int(CFieldExchange* pFX, LPCSTR /*szName*/, int& value)
{
    SQLINTEGER n;
    if (ExchangeInteger(pFX, &n))
        value = static_cast<int>(n);
}

void RFX_Long(CFieldExchange* pFX, LPCSTR /*szName*/, long& value)
{
    SQLINTEGER n;
    if (ExchangeInteger(pFX, &n))
        value = static_cast<long>(n);
}

void RFX_Bool(CFieldExchange* pFX, LPCSTR /*szName*/, BOOL& value)
{
    SQLINTEGER n;
    if (ExchangeInteger(pFX, &n))
        value = n != 0;
}

// ------------------------------------------------------------------ CRecordset

CRecordset::CRecordset(CDatabase* pDatabase)
    : m_nFields(0),
      m_nDefaultType(snapshot),
      m_nOpenType(snapshot),
      m_dwOptions(none),
      m_pDatabase(pDatabase),
      m_hstmt(SQL_NULL_HSTMT),
      m_nResultCols(0),
      m_bEOF(TRUE),
      m_bBOF(TRUE),
      m_bBound(FALSE)
{
    // Without an open connection, the statement waits for a later AllocHstmt.
    if (m_pDatabase && m_pDatabase->IsOpen())
        AllocHstmt();
}

CRecordset::~CRecordset()
{
    Close();
}

CString CRecordset::GetDefaultConnect()
{
    return CString();
}

CString CRecordset::GetDefaultSQL()
{
    return CString();
}

void CRecordset::DoFieldExchange(CFieldExchange* /*pFX*/)
{
}

void CRecordset::Close()
{
    // Unregisters only when a statement was held, matching AllocHstmt, which registers only after
    // allocating one.
    if (m_hstmt != SQL_NULL_HSTMT)
    {
        ::SQLFreeHandle(SQL_HANDLE_STMT, m_hstmt);
        m_hstmt = SQL_NULL_HSTMT;
        Unregister();
    }
    // The statement is freed first, so no driver binding still points into these vectors when they
    // are cleared.
    m_rgLengths.clear();
    m_rgValues.clear();
    m_rgODBCFieldInfos.clear();
    m_nResultCols = 0;
    m_bBound = FALSE;
    m_bEOF = TRUE;
    m_bBOF = TRUE;
}

void CRecordset::Move(long nRows, WORD wFetchType)
{
    if (m_hstmt == SQL_NULL_HSTMT)
        ThrowDBException(SQL_INVALID_HANDLE);
    // Binding happens once per open statement; Close resets m_bBound.
    if (!m_bBound)
    {
        CFieldExchange fx(CFieldExchange::BindFieldToColumn, this);
        DoFieldExchange(&fx);
        m_bBound = TRUE;
    }
    RETCODE rc = ::SQLFetchScroll(m_hstmt, static_cast<SQLSMALLINT>(wFetchType), nRows);
    if (rc == SQL_NO_DATA)
    {
        // A backward fetch (PRIOR, or RELATIVE with a negative count) that finds nothing sets BOF;
        // any other fetch sets EOF. The other flag and the members keep their previous values.
        if (wFetchType == SQL_FETCH_PRIOR || (wFetchType == SQL_FETCH_RELATIVE && nRows < 0))
            m_bBOF = TRUE;
        else
            m_bEOF = TRUE;
        return;
    }
    if (!SQL_SUCCEEDED(rc))
        ThrowDBException(rc, m_hstmt);
    m_bEOF = FALSE;
    m_bBOF = FALSE;
    // Fixup runs only after a row arrives, copying the freshly fetched buffers into the members.
    CFieldExchange fx(CFieldExchange::Fixup, this);
    DoFieldExchange(&fx);
}

BOOL CRecordset::Check(RETCODE nRetCode) const
{
    switch (static_cast<SQLSMALLINT>(nRetCode))
    {
    case SQL_SUCCESS:
    case SQL_SUCCESS_WITH_INFO:
    // SQL_NEED_DATA and SQL_NO_DATA_FOUND also pass, so callers do not raise an exception for
    // these results.
    case SQL_NEED_DATA:
    case SQL_NO_DATA_FOUND:
        return TRUE;
    default:
        return FALSE;
    }
}

void CRecordset::SetState(int nOpenType, LPCSTR lpszSQL, DWORD dwOptions)
{
    // Example: SetState(-1, ...) casts to 0xFFFFFFFF, the default marker, so m_nOpenType takes
    // m_nDefaultType, snapshot unless it was changed.
    m_nOpenType = static_cast<UINT>(nOpenType) == AFX_DB_USE_DEFAULT_TYPE ? m_nDefaultType
                                                                         : static_cast<UINT>(nOpenType);
    m_strSQL = lpszSQL;
    m_dwOptions = dwOptions;
}

BOOL CRecordset::AllocHstmt()
{
    // A second call keeps the existing handle and does not register the set twice.
    if (m_hstmt != SQL_NULL_HSTMT)
        return TRUE;
    if (!m_pDatabase || !m_pDatabase->IsOpen())
        return FALSE;
    SQLHSTMT hstmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(::SQLAllocHandle(SQL_HANDLE_STMT, m_pDatabase->m_hdbc, &hstmt)))
        return FALSE;
    m_hstmt = hstmt;
    // The set is registered only after allocation succeeds, so the connection's Close will close
    // exactly these sets.
    m_pDatabase->m_recordsets.push_back(this);
    return TRUE;
}

void CRecordset::OnSetOptions(HSTMT hstmt)
{
    // A driver without query time-outs runs the statement all the same.
    if (m_pDatabase && m_pDatabase->m_dwQueryTimeout != 0)
        ::SQLSetStmtAttr(hstmt, SQL_ATTR_QUERY_TIMEOUT,
                         reinterpret_cast<SQLPOINTER>(static_cast<ULONG_PTR>(m_pDatabase->m_dwQueryTimeout)), 0);

    // Starts as static, so an open type outside the four listed gets a static cursor.
    SQLULEN nCursorType = SQL_CURSOR_STATIC;
    switch (m_nOpenType)
    {
    case forwardOnly: nCursorType = SQL_CURSOR_FORWARD_ONLY; break;
    case snapshot:    nCursorType = SQL_CURSOR_STATIC; break;
    case dynaset:     nCursorType = SQL_CURSOR_KEYSET_DRIVEN; break;
    case dynamic:     nCursorType = SQL_CURSOR_DYNAMIC; break;
    }
    // A driver may answer with a cursor close to the one asked for (01S02).
    RETCODE rc = ::SQLSetStmtAttr(hstmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(nCursorType), 0);
    if (!Check(rc))
        ThrowDBException(rc, hstmt);
    // Concurrency is set only for readOnly; otherwise the driver's default applies.
    if (m_dwOptions & readOnly)
    {
        rc = ::SQLSetStmtAttr(hstmt, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
        if (!Check(rc))
            ThrowDBException(rc, hstmt);
    }
}

void CRecordset::AllocStatusArrays()
{
    // One zeroed indicator per declared field. It must run before the first Move, because binding
    // checks field numbers against this size.
    m_rgLengths.assign(m_nFields, 0);
}

void CRecordset::AllocAndCacheFieldInfo()
{
    SQLSMALLINT nColumns = 0;
    RETCODE rc = ::SQLNumResultCols(m_hstmt, &nColumns);
    if (!Check(rc))
        ThrowDBException(rc, m_hstmt);

    // Element nColumn - 1 describes result column nColumn, since ODBC counts columns from 1.
    m_rgODBCFieldInfos.assign(nColumns, CODBCFieldInfo());
    for (SQLSMALLINT nColumn = 1; nColumn <= nColumns; ++nColumn)
    {
        CODBCFieldInfo& info = m_rgODBCFieldInfos[nColumn - 1];
        std::vector<char> name(128);
        SQLSMALLINT nNameLength = 0;
        // At most two tries: if the name fills the 128-byte buffer, it grows to the exact length
        // plus one and the column is described again. A 200-character name gets 201 bytes.
        for (int nTry = 0; nTry < 2; ++nTry)
        {
            rc = ::SQLDescribeCol(m_hstmt, nColumn, reinterpret_cast<SQLCHAR*>(name.data()),
                                  static_cast<SQLSMALLINT>(name.size()), &nNameLength, &info.m_nSQLType,
                                  &info.m_nPrecision, &info.m_nScale, &info.m_nNullability);
            if (!Check(rc))
                ThrowDBException(rc, m_hstmt);
            if (nNameLength < static_cast<SQLSMALLINT>(name.size()))
                break;
            name.assign(static_cast<size_t>(nNameLength) + 1, '\0');
        }
        name.back() = '\0';
        info.m_strName = name.data();
    }
    // Set last, so IsOpen turns TRUE only once every column has been described.
    m_nResultCols = nColumns;
}

void CRecordset::AllocRowset()
{
    m_rgValues.assign(m_nFields, std::vector<char>());
}

void CRecordset::ThrowDBException(RETCODE nRetCode, HSTMT hstmt)
{
    AfxThrowDBException(nRetCode, m_pDatabase, hstmt);
}

void CRecordset::CheckFieldNumber(UINT nField)
{
    // Both vectors are checked because they are sized by separate calls. Example: with m_nFields
    // 3, a fourth RFX_ call raises an exception here.
    if (nField == 0 || nField > m_rgLengths.size() || nField > m_rgValues.size())
    {
        CDBException* e = new CDBException(SQL_ERROR);
        e->m_strError = "The record set exchanges more fields than m_nFields.\n";
        throw e;
    }
}

char* CRecordset::FieldValue(UINT nField, size_t nBytes)
{
    CheckFieldNumber(nField);
    std::vector<char>& value = m_rgValues[nField - 1];
    // Sized once, at binding: the buffer the driver writes into never moves.
    if (value.size() != nBytes)
        value.assign(nBytes, '\0');
    return value.data();
}

SQLLEN& CRecordset::FieldLength(UINT nField)
{
    CheckFieldNumber(nField);
    return m_rgLengths[nField - 1];
}

void CRecordset::Unregister()
{
    if (!m_pDatabase)
        return;
    std::vector<CRecordset*>& sets = m_pDatabase->m_recordsets;
    // Erase-remove drops every entry for this set.
    sets.erase(std::remove(sets.begin(), sets.end(), this), sets.end());
}
