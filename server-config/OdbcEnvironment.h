// One ODBC 3 environment of the driver manager: lists the data sources it
// knows and browses the SQL Server instances that the "SQL Server" driver sees.
#ifndef SERVERCONFIG_ODBCENVIRONMENT_H
#define SERVERCONFIG_ODBCENVIRONMENT_H

#include "afxstr.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

class COdbcEnvironment
{
public:
    // Sets the environment up; m_bValid tells whether that worked.
    COdbcEnvironment();
    virtual ~COdbcEnvironment();

    // Which data sources ListDataSources enumerates.
    enum { kSystemDataSources = 0, kUserDataSources = 1, kAllDataSources = 2 };

    // Appends (without emptying names first) the data sources of kind nKind:
    // 0 system, 1 user, anything else all. FALSE when the environment is not
    // valid or there is no first name; names is then untouched.
    BOOL ListDataSources(CStringArray& names, int nKind);
    // One enumeration step; TRUE with the name (cut to 127 bytes when longer),
    // FALSE with strName unchanged.
    BOOL FetchDataSource(CString& strName, SQLUSMALLINT nDirection);
    // Puts the SQL Server instances that the driver's browse reports into
    // pServers; FALSE only without a valid environment or connection handle.
    BOOL ListSqlServers(CStringArray* pServers);
    // The server list of a browse answer: the names between the braces after
    // "SERVER:Server=", split at ','. Without those marks pServers is left as
    // it was. Needs no ODBC.
    static void TakeServerList(LPCSTR pszAnswer, CStringArray* pServers);
    // Splits text at every chSep into trimmed, non-empty parts (pParts is
    // emptied first). Code page 936: a trail byte never counts as a separator
    // or as white space. FALSE when the trimmed text is empty. Needs no ODBC.
    static BOOL SplitList(LPCSTR pszText, CStringArray* pParts, char chSep);

    int m_nRetCode;     // result of the last ODBC call, sign-extended
    SQLHENV m_hEnv;     // meaningful only while m_bValid
    BOOL m_bValid;

private:
    COdbcEnvironment(const COdbcEnvironment&) = delete;
    COdbcEnvironment& operator=(const COdbcEnvironment&) = delete;
};

#endif
