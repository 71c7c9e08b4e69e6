// The result of SQLProcedureColumns as a read-only record set:
// one row per parameter or result column of the procedures that match.
#ifndef SERVERCONFIG_PROCEDURECOLUMNSET_H
#define SERVERCONFIG_PROCEDURECOLUMNSET_H

#include "afxwin.h"

class CProcedureColumnSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CProcedureColumnSet(CDatabase* pDatabase);
    ~CProcedureColumnSet() override;

    // Runs SQLProcedureColumns with these arguments (a NULL text: no restriction;
    // an empty text is sent as it is) and stands on the first row (IsEOF when
    // there is none). FALSE: the driver lacks SQLProcedureColumns or could not be
    // asked, or no statement could be had. A later failure closes the set and
    // raises CDBException.
    BOOL Open(LPCSTR pszProcedureQualifier, LPCSTR pszProcedureOwner,
              LPCSTR pszProcedureName, LPCSTR pszColumnName, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strProcedureQualifier;
    CString m_strProcedureOwner;
    CString m_strProcedureName;
    CString m_strColumnName;
    int m_nColumnType;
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
