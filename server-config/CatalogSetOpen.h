// The open that every catalog record set shares: the set runs an ODBC catalog
// function where an ordinary record set would execute its SQL text.
#ifndef SERVERCONFIG_CATALOGSETOPEN_H
#define SERVERCONFIG_CATALOGSETOPEN_H

#include "afxwin.h"

// Catalog functions take their search texts as SQLCHAR*; they only read them.
inline SQLCHAR* CatalogText(LPCSTR psz)
{
    return reinterpret_cast<SQLCHAR*>(const_cast<char*>(psz));
}

// Opens set on the result of a catalog function: asks the driver once whether
// it has the function (nFunctionId, SQLGetFunctions on the set's connection),
// then runs runCatalogFunction(hstmt), again and again while it answers
// SQL_STILL_EXECUTING, and fetches the first row.
// FALSE, with nothing else done: no connection, the driver lacks the function
// or could not be asked, or no statement could be had. A failure after that
// closes the set and passes the exception on (CDBException for ODBC results).
template <typename RunCatalogFunction>
BOOL OpenCatalogSet(CRecordset& set, SQLUSMALLINT nFunctionId, UINT nOpenType,
                    RunCatalogFunction runCatalogFunction)
{
    if (!set.m_pDatabase)
        return FALSE;
    SQLUSMALLINT nSupported = 0;
    RETCODE rc = ::SQLGetFunctions(set.m_pDatabase->m_hdbc, nFunctionId, &nSupported);
    if (!set.Check(rc) || nSupported == 0)
        return FALSE;

    set.SetState(static_cast<int>(nOpenType), NULL, CRecordset::readOnly);
    if (!set.AllocHstmt())
        return FALSE;

    try
    {
        set.OnSetOptions(set.m_hstmt);
        set.AllocStatusArrays();
        do
            rc = runCatalogFunction(set.m_hstmt);
        while (static_cast<SQLSMALLINT>(rc) == SQL_STILL_EXECUTING);
        if (!set.Check(rc))
            set.ThrowDBException(rc, set.m_hstmt);
        set.AllocAndCacheFieldInfo();
        set.AllocRowset();
        set.MoveNext();   // binds the fields at this first fetch
        // An empty result leaves the set both before the first and past the last row.
        set.m_bBOF = set.m_bEOF;
    }
    catch (...)
    {
        set.Close();
        throw;
    }
    return TRUE;
}

#endif
