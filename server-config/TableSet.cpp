/*
 * Binds the five columns of the SQLTables result to this record set's text members, so the
 * driver's list of tables can be walked row by row. Open gives the shared OpenCatalogSet the id
 * SQL_API_SQLTABLES and a callback that makes the call on the statement it is handed.
 * DoFieldExchange then copies each fetched row into the members.
 */
#include "TableSet.h"
#include "CatalogSetOpen.h"

// m_nFields must stay equal to the number of RFX calls in DoFieldExchange: five here.
CTableSet::CTableSet(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 5;
}

CTableSet::~CTableSet()
{
}

BOOL CTableSet::Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
                     LPCSTR pszTableType, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLTABLES, nOpenType, [&](HSTMT hstmt) {
        return ::SQLTables(hstmt,
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS,
                CatalogText(pszTableType), SQL_NTS);
    });
}

CString CTableSet::GetDefaultConnect()
{
    return CString();
}

CString CTableSet::GetDefaultSQL()
{
    return CString();
}

void CTableSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "TABLE_QUALIFIER", m_strTableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_OWNER", m_strTableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_NAME", m_strTableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_TYPE", m_strTableType, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "REMARKS", m_strRemarks, 255, SQL_VARCHAR, 0);
}
