// One registry key: open for reading, or create/open for writing; read and
// write values; enumerate sub-keys. Every call returns the Windows status as
// it came (ERROR_SUCCESS on success); the class shows nothing and retries nothing.
#ifndef COMMON_REGISTRYKEY_H
#define COMMON_REGISTRYKEY_H

#include "afxwin.h"

class CRegistryKey
{
public:
    CRegistryKey();
    virtual ~CRegistryKey();

    // bReadOnly: open an existing key with KEY_READ; otherwise create the key
    // when missing (or open it) with all access.
    LONG Open(HKEY hKeyRoot, LPCSTR pszPath, BOOL bReadOnly);
    void Close();

    LONG WriteDword(LPCSTR pszName, DWORD dwValue);
    LONG WriteString(LPCSTR pszName, LPCSTR pszValue);
    LONG WriteBinary(LPCSTR pszName, const BYTE* pData, DWORD dwSize);

    // The reads set their output only on success; a value's type is not checked.
    LONG ReadDword(LPCSTR pszName, DWORD& dwValue);
    LONG ReadString(LPCSTR pszName, CString& strValue);
    LONG ReadBinary(LPCSTR pszName, BYTE* pData, DWORD* pdwSize);

    // ERROR_INVALID_BLOCK when no key is held.
    LONG EnumKey(DWORD dwIndex, LPSTR pszName, DWORD dwNameSize);

    HKEY m_hKey;
    CString m_strKeyName;

private:
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;
};

#endif
