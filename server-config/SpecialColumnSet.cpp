/*
 * Binds the rows of SQLSpecialColumns to eight members: Open passes OpenCatalogSet the API id and
 * a call that runs the function on the statement, and DoFieldExchange copies each row in result
 * order.
 */
#include "SpecialColumnSet.h"
#include "CatalogSetOpen.h"

CSpecialColumnSet::CSpecialColumnSet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nScope(0),
      m_nDataType(0),
      m_lPrecision(0),
      m_lLength(0),
      m_nScale(0),
      m_nPseudoColumn(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 8;
}

CSpecialColumnSet::~CSpecialColumnSet()
{
}

BOOL CSpecialColumnSet::Open(UINT nColType, LPCSTR pszTableQualifier, LPCSTR pszTableOwner,
                             LPCSTR pszTableName, UINT nScope, UINT nNullable, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLSPECIALCOLUMNS, nOpenType, [&](HSTMT hstmt) {
        // The three numeric arguments are narrowed to SQLUSMALLINT, so a value above 65535 reaches
        // the driver reduced modulo 65536.
        return ::SQLSpecialColumns(hstmt,
                static_cast<SQLUSMALLINT>(nColType),
                CatalogText(pszTableQualifier), SQL_NTS,
                CatalogText(pszTableOwner), SQL_NTS,
                CatalogText(pszTableName), SQL_NTS, static_cast<SQLUSMALLINT>(nScope),
                static_cast<SQLUSMALLINT>(nNullable));
    });
}

CString CSpecialColumnSet::GetDefaultConnect()
{
    return CString();
}

CString CSpecialColumnSet::GetDefaultSQL()
{
    return CString();
}

void CSpecialColumnSet::DoFieldExchange(CFieldExchange* pFX)
{
    pFX->SetFieldType(CFieldExchange::outputColumn);
    // The result starts with SCOPE and names no table; the order here is the column order, and the
    // count must stay equal to m_nFields.
    RFX_Int(pFX, "SCOPE", m_nScope);
    RFX_Text(pFX, "COLUMN_NAME", m_strColumnName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "DATA_TYPE", m_nDataType);
    RFX_Text(pFX, "TYPE_NAME", m_strTypeName, 255, SQL_VARCHAR, 0);
    RFX_Long(pFX, "PRECISION", m_lPrecision);
    RFX_Long(pFX, "LENGTH", m_lLength);
    RFX_Int(pFX, "SCALE", m_nScale);
    RFX_Int(pFX, "PSEUDO_COLUMN", m_nPseudoColumn);
}
