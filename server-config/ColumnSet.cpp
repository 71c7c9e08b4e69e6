/*
 * Runs SQLColumns as a read-only record set, with one row per column of the matching tables. Open
 * passes the catalog call to OpenCatalogSet, which runs it and makes the first fetch. That fetch
 * calls DoFieldExchange, which binds the twelve result columns to the members.
 */
#include "ColumnSet.h"
#include "CatalogSetOpen.h"

// The numeric members start at 0 so that a set with no rows still reads as defined values. The
// m_nFields value set in the body must equal the twelve RFX calls below.
CColumnSet::CColumnSet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nDataType(0),
      m_lPrecision(0),
      m_lLength(0),
      m_nScale(0),
      m_nRadix(0),
      m_nNullable(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 12;
}

CColumnSet::~CColumnSet()
{
}

BOOL CColumnSet::Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
                      LPCSTR pszColumnName, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLCOLUMNS, nOpenType, [&](HSTMT hstmt) {
        return ::SQLColumns(hstmt,
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS,
                CatalogText(pszColumnName), SQL_NTS);
    });
}

// Both defaults are empty because this set reads no data source or SQL text of its own.
CString CColumnSet::GetDefaultConnect()
{
    return CString();
}

CString CColumnSet::GetDefaultSQL()
{
    return CString();
}

void CColumnSet::DoFieldExchange(CFieldExchange* pFX)
{
    // The calls must stay in the result's column order. Texts are cut at 255 bytes, and the
    // numeric columns go into int or long members.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "TABLE_QUALIFIER", m_strTableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_OWNER", m_strTableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_NAME", m_strTableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "DATA_TYPE", m_nDataType);
    RFX_Text(pFX, "TYPE_NAME", m_strTypeName, 255, SQL_VARCHAR, 0);
    RFX_Long(pFX, "PRECISION", m_lPrecision);
    RFX_Long(pFX, "LENGTH", m_lLength);
    RFX_Int(pFX, "SCALE", m_nScale);
    RFX_Int(pFX, "RADIX", m_nRadix);
    RFX_Int(pFX, "NULLABLE", m_nNullable);
    RFX_Text(pFX, "REMARKS", m_strRemarks, 255, SQL_VARCHAR, 0);
}
