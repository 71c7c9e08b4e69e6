// Files of the class-library layer.
#ifndef AFX_AFXFILE_H
#define AFX_AFXFILE_H

#include <windows.h>
#include "afxexcept.h"

// A file error: thrown by reads and writes that fail.
class CFileException : public CException
{
public:
    explicit CFileException(DWORD dwError = 0, LPCSTR pszFileName = NULL)
        : m_lOsError(static_cast<LONG>(dwError)), m_strFileName(pszFileName) {}
    virtual BOOL GetErrorMessage(LPSTR pszError, UINT nMaxError) const;

    LONG m_lOsError;
    CString m_strFileName;
};

class CFile
{
public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        typeBinary = 0x8000,
    };

    CFile() : m_hFile(INVALID_HANDLE_VALUE) {}
    virtual ~CFile() { Close(); }

    // FALSE when the file cannot be opened; pError then holds why.
    BOOL Open(LPCSTR pszFileName, UINT nOpenFlags, CFileException* pError = NULL);
    ULONGLONG GetLength() const;
    // The bytes read (fewer at the end of the file); throws CFileException.
    UINT Read(void* lpBuf, UINT nCount);
    // Writes all nCount bytes or throws CFileException.
    void Write(const void* lpBuf, UINT nCount);
    void Close();

    HANDLE m_hFile;
    CString m_strFileName;

private:
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
};

#endif
