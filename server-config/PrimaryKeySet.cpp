/*
 * Binds the rows of SQLPrimaryKeys to members: Open gives OpenCatalogSet the function's API id and
 * a call that runs it on the statement, and each fetched row then fills the six members through
 * DoFieldExchange.
 */
#include "PrimaryKeySet.h"
#include "CatalogSetOpen.h"

CPrimaryKeySet::CPrimaryKeySet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nKeySeq(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 6;
}

CPrimaryKeySet::~CPrimaryKeySet()
{
}

BOOL CPrimaryKeySet::Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
                          UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLPRIMARYKEYS, nOpenType, [&](HSTMT hstmt) {
        return ::SQLPrimaryKeys(hstmt,
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS);
    });
}

CString CPrimaryKeySet::GetDefaultConnect()
{
    // Empty; the rows come from the catalog call in Open.
    return CString();
}

CString CPrimaryKeySet::GetDefaultSQL()
{
    return CString();
}

void CPrimaryKeySet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Fields bind by position, so these calls keep the result's column order, and their count must
    // match the six set in m_nFields.
    RFX_Text(pFX, "TABLE_QUALIFIER", m_strTableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_OWNER", m_strTableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_NAME", m_strTableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "KEY_SEQ", m_nKeySeq);
    RFX_Text(pFX, "PK_NAME", m_strPkName, 255, SQL_VARCHAR, 0);
}
