// The result of SQLStatistics as a read-only record set:
// a table's statistics row and one row per column of each of its indexes.
#ifndef SERVERCONFIG_STATISTICSSET_H
#define SERVERCONFIG_STATISTICSSET_H

#include "afxwin.h"

class CStatisticsSet : public CRecordset
{
public:
    // pDatabase: the caller's connection, which must outlive the set.
    explicit CStatisticsSet(CDatabase* pDatabase);
    ~CStatisticsSet() override;

    // Runs SQLStatistics with these arguments (a NULL text: no restriction; an
    // empty text is sent as it is) and stands on the first row (IsEOF when there
    // is none). FALSE: the driver lacks SQLStatistics or could not be asked, or no
    // statement could be had. A later failure closes the set and raises
    // CDBException.
    BOOL Open(LPCSTR pszTableQualifier, LPCSTR pszTableOwner, LPCSTR pszTableName,
              UINT nUnique, UINT nAccuracy, UINT nOpenType);

    CString GetDefaultConnect() override;
    CString GetDefaultSQL() override;
    void DoFieldExchange(CFieldExchange* pFX) override;

    CString m_strTableQualifier;
    CString m_strTableOwner;
    CString m_strTableName;
    int m_nNonUnique;
    CString m_strIndexQualifier;
    CString m_strIndexName;
    int m_nType;
    int m_nSeqInIndex;
    CString m_strColumnName;
    CString m_strCollation;
    long m_lCardinality;
    long m_lPages;
    CString m_strFilterCondition;
};

#endif
