#include "OdbcEnvironment.h"

#include <cstring>

namespace {

// One enumeration step fills buffers of this size (terminating NUL included).
const SQLSMALLINT kNameBufferSize = 128;
// Answer buffer of the server browse.
const SQLSMALLINT kBrowseBufferSize = 4824;

const char kBrowseRequest[] = "Driver={SQL Server}";
const char kServerAttribute[] = "SERVER:Server=";

bool Failed(SQLRETURN rc)
{
    return rc == SQL_ERROR || rc == SQL_INVALID_HANDLE;
}

} // namespace

COdbcEnvironment::COdbcEnvironment() : m_nRetCode(SQL_SUCCESS), m_hEnv(SQL_NULL_HENV), m_bValid(TRUE)
{
    m_nRetCode = SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &m_hEnv);
    if (Failed(static_cast<SQLRETURN>(m_nRetCode))) {
        m_bValid = FALSE;
        return;
    }
    m_nRetCode = SQLSetEnvAttr(m_hEnv, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (Failed(static_cast<SQLRETURN>(m_nRetCode))) {
        SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
        m_bValid = FALSE;
    }
}

COdbcEnvironment::~COdbcEnvironment()
{
    if (m_bValid)
        SQLFreeHandle(SQL_HANDLE_ENV, m_hEnv);
}

BOOL COdbcEnvironment::ListDataSources(CStringArray& names, int nKind)
{
    if (!m_bValid)
        return FALSE;
    SQLUSMALLINT first;
    switch (nKind) {
    case kSystemDataSources: first = SQL_FETCH_FIRST_SYSTEM; break;
    case kUserDataSources: first = SQL_FETCH_FIRST_USER; break;
    default: first = SQL_FETCH_FIRST; break;
    }
    CString name;
    if (!FetchDataSource(name, first))
        return FALSE;
    // An error in the middle ends the list like its regular end.
    do {
        names.Add(name);
    } while (FetchDataSource(name, SQL_FETCH_NEXT));
    return TRUE;
}

BOOL COdbcEnvironment::FetchDataSource(CString& strName, SQLUSMALLINT nDirection)
{
    SQLCHAR name[kNameBufferSize];
    SQLCHAR description[kNameBufferSize];
    SQLSMALLINT nameLength = 0;
    SQLSMALLINT descriptionLength = 0;
    name[0] = '\0';
    m_nRetCode = SQLDataSources(m_hEnv, nDirection, name, kNameBufferSize, &nameLength, description,
                                kNameBufferSize, &descriptionLength);
    if (m_nRetCode != SQL_SUCCESS && m_nRetCode != SQL_SUCCESS_WITH_INFO)
        return FALSE;
    // A longer name arrives cut (with SQL_SUCCESS_WITH_INFO) and is taken so;
    // the explicit end guards against a driver manager that leaves it open.
    name[kNameBufferSize - 1] = '\0';
    strName = reinterpret_cast<const char*>(name);
    return TRUE;
}

BOOL COdbcEnvironment::ListSqlServers(CStringArray* pServers)
{
    if (!m_bValid)
        return FALSE;
    SQLHDBC hDbc = SQL_NULL_HDBC;
    m_nRetCode = SQLAllocHandle(SQL_HANDLE_DBC, m_hEnv, &hDbc);
    if (Failed(static_cast<SQLRETURN>(m_nRetCode)))
        return FALSE;

    SQLCHAR answer[kBrowseBufferSize];
    answer[0] = '\0';
    SQLSMALLINT answerLength = 0;
    // Whatever the result, the answer is the text the buffer holds.
    m_nRetCode = SQLBrowseConnect(hDbc, (SQLCHAR*)kBrowseRequest, SQL_NTS, answer, kBrowseBufferSize,
                                  &answerLength);
    answer[kBrowseBufferSize - 1] = '\0';

    TakeServerList(reinterpret_cast<const char*>(answer), pServers);

    SQLDisconnect(hDbc);
    SQLFreeHandle(SQL_HANDLE_DBC, hDbc);
    return TRUE;
}

void COdbcEnvironment::TakeServerList(LPCSTR pszAnswer, CStringArray* pServers)
{
    CString text(pszAnswer);
    int at = text.Find(kServerAttribute);
    if (at < 0)
        return;
    text = text.Mid(at + static_cast<int>(std::strlen(kServerAttribute)));
    int open = text.Find('{');
    if (open < 0)
        return;
    text = text.Mid(open + 1);
    int close = text.Find('}');
    if (close < 0)
        return;
    SplitList(text.Left(close), pServers, ',');
}

BOOL COdbcEnvironment::SplitList(LPCSTR pszText, CStringArray* pParts, char chSep)
{
    CString rest(pszText);
    rest.Trim();
    pParts->RemoveAll();
    if (rest.IsEmpty())
        return FALSE;
    // Each part runs to the next separator; the last one to the end of the text.
    while (!rest.IsEmpty()) {
        int sep = rest.Find(chSep);
        CString part = sep >= 0 ? rest.Left(sep) : rest;
        part.Trim();
        if (!part.IsEmpty())
            pParts->Add(part);
        if (sep < 0)
            break;
        rest = rest.Mid(sep + 1);
    }
    return TRUE;
}
