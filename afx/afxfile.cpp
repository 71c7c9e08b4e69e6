/*
 * Wraps a Win32 file handle. Open turns the mode flags into access and creation settings. Failed
 * size queries, reads and writes throw a heap-allocated CFileException that holds the system error
 * code and the file name, and its message joins that name with the system's text.
 */
#include "afxfile.h"

BOOL CFileException::GetErrorMessage(LPSTR pszError, UINT nMaxError) const
{
    if (pszError == NULL || nMaxError == 0)
        return FALSE;
    char system[256] = "";
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL,
                     static_cast<DWORD>(m_lOsError), 0, system, sizeof(system), NULL);
    CString text;
    text.Format("%s: %s", (LPCSTR)m_strFileName, system);
    // The text is cut to nMaxError, counting the terminator; the result is TRUE whenever a buffer
    // is given.
    lstrcpynA(pszError, text, static_cast<int>(nMaxError));
    return TRUE;
}

BOOL CFile::Open(LPCSTR pszFileName, UINT nOpenFlags, CFileException* pError)
{
    // A file that is already open is closed first, so the same object can be opened again.
    Close();
    DWORD access = GENERIC_READ;
    // modeWrite wins when both write flags are set; with neither, the file is opened for reading
    // only.
    if (nOpenFlags & modeWrite)
        access = GENERIC_WRITE;
    else if (nOpenFlags & modeReadWrite)
        access = GENERIC_READ | GENERIC_WRITE;
    // modeCreate empties an existing file; without it, a file that does not exist makes Open fail.
    DWORD disposition = (nOpenFlags & modeCreate) ? CREATE_ALWAYS : OPEN_EXISTING;
    // While the file is open, other openers may only read it.
    m_hFile = ::CreateFileA(pszFileName, access, FILE_SHARE_READ, NULL, disposition, FILE_ATTRIBUTE_NORMAL, NULL);
    if (m_hFile == INVALID_HANDLE_VALUE) {
        if (pError) {
            pError->m_lOsError = static_cast<LONG>(::GetLastError());
            pError->m_strFileName = pszFileName;
        }
        return FALSE;
    }
    m_strFileName = pszFileName;
    return TRUE;
}

ULONGLONG CFile::GetLength() const
{
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(m_hFile, &size))
        throw new CFileException(::GetLastError(), m_strFileName);
    return static_cast<ULONGLONG>(size.QuadPart);
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    DWORD read = 0;
    if (!::ReadFile(m_hFile, lpBuf, nCount, &read, NULL))
        throw new CFileException(::GetLastError(), m_strFileName);
    return read;
}

void CFile::Write(const void* lpBuf, UINT nCount)
{
    DWORD written = 0;
    if (!::WriteFile(m_hFile, lpBuf, nCount, &written, NULL))
        throw new CFileException(::GetLastError(), m_strFileName);
    // A short write that reports no error is thrown as a full disk.
    if (written != nCount)
        throw new CFileException(ERROR_DISK_FULL, m_strFileName);
}

void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        ::CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
}
