/*
 * Runs SQLForeignKeys as a read-only record set, with one row per column of each foreign key that
 * links the named tables. Open hands the catalog call to OpenCatalogSet, which runs it and fetches
 * the first row. That fetch calls DoFieldExchange, which binds the thirteen result columns to the
 * members.
 */
#include "ForeignKeySet.h"
#include "CatalogSetOpen.h"

// The key sequence and both rule codes start at 0. The m_nFields value set in the body must equal
// the thirteen RFX calls below.
CForeignKeySet::CForeignKeySet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nKeySeq(0),
      m_nUpdateRule(0),
      m_nDeleteRule(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 13;
}

CForeignKeySet::~CForeignKeySet()
{
}

// The first three texts name the primary-key table and the next three name the foreign-key table.
// A NULL text restricts nothing, and an empty text is sent as it is.
BOOL CForeignKeySet::Open(LPCSTR pszPkTableQualifier, LPCSTR pszPkTableOwner,
                          LPCSTR pszPkTableName, LPCSTR pszFkTableQualifier,
                          LPCSTR pszFkTableOwner, LPCSTR pszFkTableName, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLFOREIGNKEYS, nOpenType, [&](HSTMT hstmt) {
        return ::SQLForeignKeys(hstmt,
                CatalogText(pszPkTableQualifier), SQL_NTS,
                CatalogText(pszPkTableOwner), SQL_NTS,
                CatalogText(pszPkTableName), SQL_NTS,
                CatalogText(pszFkTableQualifier), SQL_NTS,
                CatalogText(pszFkTableOwner), SQL_NTS,
                CatalogText(pszFkTableName), SQL_NTS);
    });
}

// Both defaults are empty because the set's rows come only from the catalog call on the caller's
// connection.
CString CForeignKeySet::GetDefaultConnect()
{
    return CString();
}

CString CForeignKeySet::GetDefaultSQL()
{
    return CString();
}

void CForeignKeySet::DoFieldExchange(CFieldExchange* pFX)
{
    // The binding order must match the result's column order: the primary-key side, then the
    // foreign-key side, then the numbers, then the key names.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "PKTABLE_QUALIFIER", m_strPktableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PKTABLE_OWNER", m_strPktableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PKTABLE_NAME", m_strPktableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PKCOLUMN_NAME", m_strPkcolumnName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "FKTABLE_QUALIFIER", m_strFktableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "FKTABLE_OWNER", m_strFktableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "FKTABLE_NAME", m_strFktableName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "FKCOLUMN_NAME", m_strFkcolumnName, 255, SQL_VARCHAR, 0);
    // KEY_SEQ gives each column's position within its key, so a key over two columns yields rows
    // with 1 and 2.
    RFX_Int(pFX, "KEY_SEQ", m_nKeySeq);
    RFX_Int(pFX, "UPDATE_RULE", m_nUpdateRule);
    RFX_Int(pFX, "DELETE_RULE", m_nDeleteRule);
    RFX_Text(pFX, "FK_NAME", m_strFkName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "PK_NAME", m_strPkName, 255, SQL_VARCHAR, 0);
}
