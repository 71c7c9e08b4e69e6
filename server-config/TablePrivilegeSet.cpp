/*
 * Binds the rows of SQLTablePrivileges to seven text members: Open passes OpenCatalogSet the API
 * id and a call that runs the function with three text restrictions, and DoFieldExchange fills
 * each row.
 */
#include "TablePrivilegeSet.h"
#include "CatalogSetOpen.h"

// Only the base is initialised, since every member is a CString.
CTablePrivilegeSet::CTablePrivilegeSet(CDatabase* pDatabase)
    : CRecordset(pDatabase)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 7;
}

CTablePrivilegeSet::~CTablePrivilegeSet()
{
}

BOOL CTablePrivilegeSet::Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner,
                              LPCSTR pszTableName, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLTABLEPRIVILEGES, nOpenType, [&](HSTMT hstmt) {
        return ::SQLTablePrivileges(hstmt,
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS);
    });
}

CString CTablePrivilegeSet::GetDefaultConnect()
{
    return CString();
}

CString CTablePrivilegeSet::GetDefaultSQL()
{
    return CString();
}

void CTablePrivilegeSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The seven calls follow the result's column order, since fields bind by position, and must
    // stay as many as m_nFields.
    RFX_Text(pFX, "TABLE_QUALIFIER", m_strTableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_OWNER", m_strTableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_NAME", m_strTableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "GRANTOR", m_strGrantor, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "GRANTEE", m_strGrantee, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PRIVILEGE", m_strPrivilege, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "IS_GRANTABLE", m_strIsGrantable, 255, SQL_VARCHAR, 0);
}
