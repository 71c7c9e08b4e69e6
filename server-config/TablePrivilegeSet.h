// The result of SQLTablePrivileges as a read-only record set:
// one row per privilege on a table.
#ifndef SERVERCONFIG_TABLEPRIVILEGESET_H
#define SERVERCONFIG_TABLEPRIVILEGESET_H

#include "afxwin.h"

class CTablePrivilegeSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CTablePrivilegeSet(CDatabase* pDatabase);
    ~CTablePrivilegeSet() override;

    // Runs SQLTablePrivileges with these arguments (a NULL text: no restriction;
    // an empty text is sent as it is) and stands on the first row (IsEOF when
    // there is none). FALSE: the driver lacks SQLTablePrivileges or could not be
    // asked, or no statement could be had. A later failure closes the set and
    // raises CDBException.
    BOOL Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
              UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strGrantor;
    CString m_strGrantee;
    CString m_strPrivilege;
    CString m_strIsGrantable;
};

#endif
