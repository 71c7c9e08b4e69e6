/*
 * Binds the fifteen columns of the SQLGetTypeInfo result to this record set's members, so each
 * data type the source reports is one row. Open gives the shared OpenCatalogSet the id
 * SQL_API_SQLGETTYPEINFO and a callback that makes the call on the statement it is handed.
 * DoFieldExchange copies every fetched row into texts, ints, one long and two BOOLs, using the RFX
 * call that matches each member's type.
 */
#include "TypeInfoSet.h"
#include "CatalogSetOpen.h"

// m_nFields is 15, one per RFX call in DoFieldExchange; the two must change together.
CTypeInfoSet::CTypeInfoSet(CDatabase* pDatabase)
    : CRecordset(pDatabase),
      m_nDataType(0),
      m_lPrecision(0),
      m_nNullable(0),
      m_bCaseSensitive(0),
      m_nSearchable(0),
      m_nUnsignedAttribute(0),
      m_bMoney(0),
      m_nAutoIncrement(0),
      m_nMinimumScale(0),
      m_nMaximumScale(0)
{
    // The text members start empty, the numbers at 0.
    m_nFields = 15;
}

CTypeInfoSet::~CTypeInfoSet()
{
}

// nDataType selects the SQL type to describe, such as SQL_INTEGER in the tests; it is narrowed to
// SQLSMALLINT, the width SQLGetTypeInfo takes.
BOOL CTypeInfoSet::Open(int nDataType, UINT nOpenType)
{
    return OpenCatalogSet(*this, SQL_API_SQLGETTYPEINFO, nOpenType, [&](HSTMT hstmt) {
        return ::SQLGetTypeInfo(hstmt,
                static_cast<SQLSMALLINT>(nDataType));
    });
}

CString CTypeInfoSet::GetDefaultConnect()
{
    return CString();
}

CString CTypeInfoSet::GetDefaultSQL()
{
    return CString();
}

void CTypeInfoSet::DoFieldExchange(CFieldExchange* pFX)
{
    // The columns are bound in the order of the result, so the RFX calls must keep the column
    // order of SQLGetTypeInfo.
    pFX->SetFieldType(CFieldExchange::outputColumn);
    RFX_Text(pFX, "TYPE_NAME", m_strTypeName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "DATA_TYPE", m_nDataType);
    RFX_Long(pFX, "PRECISION", m_lPrecision);
    RFX_Text(pFX, "LITERAL_PREFIX", m_strLiteralPrefix, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "LITERAL_SUFFIX", m_strLiteralSuffix, 255, SQL_VARCHAR, 0);
    RFX_Text(pFX, "CREATE_PARAMS", m_strCreateParams, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "NULLABLE", m_nNullable);
    RFX_Bool(pFX, "CASE_SENSITIVE", m_bCaseSensitive);
    RFX_Int(pFX, "SEARCHABLE", m_nSearchable);
    RFX_Int(pFX, "UNSIGNED_ATTRIBUTE", m_nUnsignedAttribute);
    RFX_Bool(pFX, "MONEY", m_bMoney);
    RFX_Int(pFX, "AUTO_INCREMENT", m_nAutoIncrement);
    RFX_Text(pFX, "LOCAL_TYPE_NAME", m_strLocalTypeName, 255, SQL_VARCHAR, 0);
    RFX_Int(pFX, "MINIMUM_SCALE", m_nMinimumScale);
    RFX_Int(pFX, "MAXIMUM_SCALE", m_nMaximumScale);
}
