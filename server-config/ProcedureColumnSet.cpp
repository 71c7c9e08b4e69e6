/*
 * Binds the rows of SQLProcedureColumns to thirteen members: Open passes OpenCatalogSet the API id
 * and a call running the function on the statement, and DoFieldExchange then moves each row's
 * columns into the members in result order.
 */
#include "ProcedureColumnSet.h"
#include "CatalogSetOpen.h"

CProcedureColumnSet::CProcedureColumnSet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nColumnType(0),
      m_nDataType(0),
      m_lPrecision(0),
      m_lLength(0),
      m_nScale(0),
      m_nRadix(0),
      m_nNullable(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 13;
}

CProcedureColumnSet::~CProcedureColumnSet()
{
}

BOOL CProcedureColumnSet::Open(LPCSTR pszProcedureQualifier, LPCSTR pszProcedureOwner,
                               LPCSTR pszProcedureName, LPCSTR pszColumnName, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLPROCEDURECOLUMNS, nOpenType, [&](HSTMT hstmt) {
        // Four text restrictions, each given through CatalogText and marked SQL_NTS, in the order
        // qualifier, owner, procedure, column.
        return ::SQLProcedureColumns(hstmt,
                CatalogText(pszProcedureQualifier), SQL_NTS,
                CatalogText(pszProcedureOwner), SQL_NTS,
                CatalogText(pszProcedureName), SQL_NTS,
                CatalogText(pszColumnName), SQL_NTS);
    });
}

CString CProcedureColumnSet::GetDefaultConnect()
{
    // Empty: the set has no SQL text or connect string of its own.
    return CString();
}

CString CProcedureColumnSet::GetDefaultSQL()
{
    return CString();
}

void CProcedureColumnSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Binding is by position: these thirteen calls follow the result's column order and must stay
    // as many as m_nFields; PRECISION and LENGTH go into long members, the other numbers into int.
    RFX_Text(pFX, "PROCEDURE_QUALIFIER", m_strProcedureQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_OWNER", m_strProcedureOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PROCEDURE_NAME", m_strProcedureName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "COLUMN_TYPE", m_nColumnType);
    RFX_Int(pFX, "DATA_TYPE", m_nDataType);
    RFX_Text(pFX, "TYPE_NAME", m_strTypeName, 255, SQL_VARCHAR, 0);
    RFX_Long(pFX, "PRECISION", m_lPrecision);
    RFX_Long(pFX, "LENGTH", m_lLength);
    RFX_Int(pFX, "SCALE", m_nScale);
    RFX_Int(pFX, "RADIX", m_nRadix);
    RFX_Int(pFX, "NULLABLE", m_nNullable);
    RFX_Text(pFX, "REMARKS", m_strRemarks, 255, SQL_VARCHAR, 0);
}
