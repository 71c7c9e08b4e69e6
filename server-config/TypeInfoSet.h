// The result of SQLGetTypeInfo as a read-only record set:
// one row per data type of the data source.
#ifndef SERVERCONFIG_TYPEINFOSET_H
#define SERVERCONFIG_TYPEINFOSET_H

#include "afxwin.h"

class CTypeInfoSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CTypeInfoSet(CDatabase* pDatabase);
    ~CTypeInfoSet() override;

    // Runs SQLGetTypeInfo with these arguments and stands on the first row (IsEOF
    // when there is none). FALSE: the driver lacks SQLGetTypeInfo or could not be
    // asked, or no statement could be had. A later failure closes the set and
    // raises CDBException.
    BOOL Open(int nDataType, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strTypeName;
    int m_nDataType;
    long m_lPrecision;
    CString m_strLiteralPrefix;
    CString m_strLiteralSuffix;
    CString m_strCreateParams;
    int m_nNullable;
    BOOL m_bCaseSensitive;
    int m_nSearchable;
    int m_nUnsignedAttribute;
    BOOL m_bMoney;
    int m_nAutoIncrement;
    CString m_strLocalTypeName;
    int m_nMinimumScale;
    int m_nMaximumScale;
};

#endif
