// The result of SQLPrimaryKeys as a read-only record set:
// one row per column of a table's primary key.
#ifndef SERVERCONFIG_PRIMARYKEYSET_H
#define SERVERCONFIG_PRIMARYKEYSET_H

#include "afxwin.h"

class CPrimaryKeySet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CPrimaryKeySet(CDatabase* pDatabase);
    ~CPrimaryKeySet() override;

    // Runs SQLPrimaryKeys with these arguments (a NULL text: no restriction; an
    // empty text is sent as it is) and stands on the first row (IsEOF when there
    // is none). FALSE: the driver lacks SQLPrimaryKeys or could not be asked, or
    // no statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
              UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strColumnName;
    int m_nKeySeq;
    CString m_strPkName;
};

#endif
