// The result of SQLColumns as a read-only record set:
// one row per column of the tables that match.
#ifndef SERVERCONFIG_COLUMNSET_H
#define SERVERCONFIG_COLUMNSET_H

#include "afxwin.h"

class CColumnSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CColumnSet(CDatabase* pDatabase);
    ~CColumnSet() override;

    // Runs SQLColumns with these arguments (a NULL text: no restriction; an empty
    // text is sent as it is) and stands on the first row (IsEOF when there is
    // none). FALSE: the driver lacks SQLColumns or could not be asked, or no
    // statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
              LPCSTR pszColumnName, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strColumnName;
    int m_nDataType;
    CString m_strTypeName;
    long m_lPrecision;
    long m_lLength;
    int m_nScale;
    int m_nRadix;
    int m_nNullable;
    CString m_strRemarks;
};

#endif
