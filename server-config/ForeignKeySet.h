// The result of SQLForeignKeys as a read-only record set:
// one row per column of a foreign key, with the primary-key column it refers to.
#ifndef SERVERCONFIG_FOREIGNKEYSET_H
#define SERVERCONFIG_FOREIGNKEYSET_H

#include "afxwin.h"

class CForeignKeySet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CForeignKeySet(CDatabase* pDatabase);
    ~CForeignKeySet() override;

    // Runs SQLForeignKeys with these arguments (a NULL text: no restriction; an
    // empty text is sent as it is) and stands on the first row (IsEOF when there
    // is none). FALSE: the driver lacks SQLForeignKeys or could not be asked, or
    // no statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(LPCSTR pszPkTableQualifier, LPCSTR pszPkTableOwner, LPCSTR pszPkTableName,
              LPCSTR pszFkTableQualifier, LPCSTR pszFkTableOwner, LPCSTR pszFkTableName,
              UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strPktableQualifier;
    CString m_strPktableOwner;
    CString m_strPktableName;
    CString m_strPkcolumnName;
    CString m_strFktableQualifier;
    CString m_strFktableOwner;
    CString m_strFktableName;
    CString m_strFkcolumnName;
    int m_nKeySeq;
    int m_nUpdateRule;
    int m_nDeleteRule;
    CString m_strFkName;
    CString m_strPkName;
};

#endif
