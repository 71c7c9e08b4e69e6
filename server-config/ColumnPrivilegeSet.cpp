/*
 * Runs SQLColumnPrivileges as a read-only record set, with one row per privilege held on a column.
 * Open hands the catalog call to OpenCatalogSet, which runs it and fetches the first row. That
 * first fetch calls DoFieldExchange, which binds the eight result columns to the text members.
 */
#include "ColumnPrivilegeSet.h"
#include "CatalogSetOpen.h"

// The m_nFields value set in the body must equal the number of RFX calls in DoFieldExchange, which
// is eight.
CColumnPrivilegeSet::CColumnPrivilegeSet(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 8;
}

CColumnPrivilegeSet::~CColumnPrivilegeSet()
{
}

// A NULL argument places no restriction on its part of the search. An empty text is sent as it is.
BOOL CColumnPrivilegeSet::Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner,
                               LPCSTR pszTableName, LPCSTR pszColumnName, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLCOLUMNPRIVILEGES, nOpenType, [&](HSTMT hstmt) {
        return ::SQLColumnPrivileges(hstmt,
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS,
                CatalogText(pszColumnName), SQL_NTS);
    });
}

// Both defaults stay empty because the rows come from the catalog call on the caller's connection,
// not from SQL text.
CString CColumnPrivilegeSet::GetDefaultConnect()
{
    return CString();
}

CString CColumnPrivilegeSet::GetDefaultSQL()
{
    return CString();
}

void CColumnPrivilegeSet::DoFieldExchange(CFieldExchange* pFX)
{
    // Columns are bound in the order of these calls, which follows the result's column order. Each
    // text keeps at most 255 bytes.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "TABLE_QUALIFIER", m_strTableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_OWNER", m_strTableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_NAME", m_strTableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "GRANTOR", m_strGrantor, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "GRANTEE", m_strGrantee, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PRIVILEGE", m_strPrivilege, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "IS_GRANTABLE", m_strIsGrantable, 255, SQL_VARCHAR, 0);
}
