// The result of SQLTables as a read-only record set:
// one row per table, view or other table-like object that the driver lists.
#ifndef SERVERCONFIG_TABLESET_H
#define SERVERCONFIG_TABLESET_H

#include "afxwin.h"

class CTableSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CTableSet(CDatabase* pDatabase);
    ~CTableSet() override;

    // Runs SQLTables with these arguments (a NULL text: no restriction; an empty
    // text is sent as it is) and stands on the first row (IsEOF when there is
    // none). FALSE: the driver lacks SQLTables or could not be asked, or no
    // statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
              LPCSTR pszTableType, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    CString m_strTableType;
    CString m_strRemarks;
};

#endif
