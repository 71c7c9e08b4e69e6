// The result of SQLProcedures as a read-only record set:
// one row per procedure that matches.
#ifndef SERVERCONFIG_PROCEDURESET_H
#define SERVERCONFIG_PROCEDURESET_H

#include "afxwin.h"

class CProcedureSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CProcedureSet(CDatabase* pDatabase);
    ~CProcedureSet() override;

    // Runs SQLProcedures with these arguments (a NULL text: no restriction; an
    // empty text is sent as it is) and stands on the first row (IsEOF when there
    // is none). FALSE: the driver lacks SQLProcedures or could not be asked, or no
    // statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(LPCSTR pszProcedureQualifier, LPCSTR pszProcedureOwner,
              LPCSTR pszProcedureName, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strProcedureQualifier;
    CString m_strProcedureOwner;
    CString m_strProcedureName;
    CString m_strRemarks;
    int m_nProcedureType;
};

#endif
