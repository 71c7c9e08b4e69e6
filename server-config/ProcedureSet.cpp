#include "ProcedureSet.h"
#include "CatalogSetOpen.h"

CProcedureSet::CProcedureSet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nProcedureType(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 5;
}

CProcedureSet::~CProcedureSet()
{
}

BOOL CProcedureSet::Open(LPCSTR pszProcedureQualifier, LPCSTR pszProcedureOwner,
                         LPCSTR pszProcedureName, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLPROCEDURES, nOpenType, [&](HSTMT hstmt) {
        return ::SQLProcedures(hstmt,
                CatalogText(pszProcedureQualifier), SQL_NTS,
                CatalogText(pszProcedureOwner), SQL_NTS,
                CatalogText(pszProcedureName), SQL_NTS);
    });
}

CString CProcedureSet::GetDefaultConnect()
{
    return CString();
}

CString CProcedureSet::GetDefaultSQL()
{
    return CString();
}

void CProcedureSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "PROCEDURE_QUALIFIER", m_strProcedureQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_OWNER", m_strProcedureOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_NAME", m_strProcedureName, 255, SQL_VARCHAR, 0);
    // Fields bind to result columns by position. Result columns 4 to 6 (the
    // counts of input parameters, output parameters and result sets) are not
    // kept: the exchange skips them, so the fourth field binds to column 7,
    // REMARKS, and the fifth to column 8, PROCEDURE_TYPE.
    pFX->SkipColumns(3);
    RFX_Text(pFX, "REMARKS", m_strRemarks, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "PROCEDURE_TYPE", m_nProcedureType);
}
