// The result of SQLSpecialColumns as a read-only record set:
// the columns that identify a row of a table, or that change by themselves.
#ifndef SERVERCONFIG_SPECIALCOLUMNSET_H
#define SERVERCONFIG_SPECIALCOLUMNSET_H

#include "afxwin.h"

class CSpecialColumnSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CSpecialColumnSet(CDatabase* pDatabase);
    ~CSpecialColumnSet() override;

    // Runs SQLSpecialColumns with these arguments (a NULL text: no restriction; an
    // empty text is sent as it is) and stands on the first row (IsEOF when there
    // is none). FALSE: the driver lacks SQLSpecialColumns or could not be asked,
    // or no statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(UINT nColType, LPCSTR pszTableQualifier, LPCSTR pszTableOwner,
              LPCSTR pszTableName, UINT nScope, UINT nNullable, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    int m_nScope;
    CString m_strColumnName;
    int m_nDataType;
    CString m_strTypeName;
    long m_lPrecision;
    long m_lLength;
    int m_nScale;
    int m_nPseudoColumn;
};

#endif
