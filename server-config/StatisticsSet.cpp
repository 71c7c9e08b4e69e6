/*
 * Binds the rows of SQLStatistics to thirteen members: Open passes OpenCatalogSet the API id and a
 * call that runs the function on the statement, and DoFieldExchange fills the members from each
 * row in column order.
 */
#include "StatisticsSet.h"
#include "CatalogSetOpen.h"

CStatisticsSet::CStatisticsSet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nNonUnique(0),
      m_nType(0),
      m_nSeqInIndex(0),
      m_lCardinality(0),
      m_lPages(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 13;
}

CStatisticsSet::~CStatisticsSet()
{
}

BOOL CStatisticsSet::Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
                          UINT nUnique, UINT nAccuracy, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLSTATISTICS, nOpenType, [&](HSTMT hstmt) {
        // nUnique and nAccuracy go to the driver as SQLUSMALLINT; a value above 65535 arrives
        // reduced modulo 65536.
        return ::SQLStatistics(hstmt,
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS, static_cast<SQLUSMALLINT>(nUnique),
                static_cast<SQLUSMALLINT>(nAccuracy));
    });
}

CString CStatisticsSet::GetDefaultConnect()
{
    // Empty: the rows come from the catalog call, not from SQL text.
    return CString();
}

CString CStatisticsSet::GetDefaultSQL()
{
    return CString();
}

void CStatisticsSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // Bound by position: the thirteen calls mirror the result's columns one to one and must match
    // m_nFields; CARDINALITY and PAGES go into long members.
    RFX_Text(pFX, "TABLE_QUALIFIER", m_strTableQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_OWNER", m_strTableOwner, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "TABLE_NAME", m_strTableName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "NON_UNIQUE", m_nNonUnique);
    RFX_Text(pFX, "INDEX_QUALIFIER", m_strIndexQualifier, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "INDEX_NAME", m_strIndexName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "TYPE", m_nType);
    RFX_Int(pFX, "SEQ_IN_INDEX", m_nSeqInIndex);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "COLLATION", m_strCollation, 255, SQL_VARCHAR, 0);
    RFX_Long(pFX, "CARDINALITY", m_lCardinality);
    RFX_Long(pFX, "PAGES", m_lPages);
    RFX_Text(pFX, "FILTER_CONDITION", m_strFilterCondition, 255, SQL_VARCHAR, 0);
}
