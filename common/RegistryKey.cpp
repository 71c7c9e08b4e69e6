/*
 * Wraps a single HKEY: Open stores the handle, each read and write uses it, and Close or the
 * destructor releases it. Every call passes the Windows status straight back.
 */
#include "RegistryKey.h"

#include <cstring>

namespace {
// A longer value fails the read with its status, and the output string is left unchanged.
const DWORD kStringReadSize = 200;
}

CRegistryKey::CRegistryKey() : m_hKey(NULL) {}

CRegistryKey::~CRegistryKey()
{
    Close();
}

LONG CRegistryKey::Open(HKEY hKeyRoot, LPCSTR pszPath, BOOL bReadOnly)
{
    // Recorded even when the open fails.
    m_strKeyName = pszPath;
    if (bReadOnly)
        return ::RegOpenKeyExA(hKeyRoot, pszPath, 0, KEY_READ, &m_hKey);
    DWORD disposition = 0;
    return ::RegCreateKeyExA(hKeyRoot, pszPath, 0, NULL, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, NULL, &m_hKey,
                             &disposition);
}

void CRegistryKey::Close()
{
    if (m_hKey != NULL) {
        ::RegCloseKey(m_hKey);
        // Reset so that a later Close, or the destructor after an explicit Close, does nothing.
        m_hKey = NULL;
    }
}

LONG CRegistryKey::WriteDword(LPCSTR pszName, DWORD dwValue)
{
    return ::RegSetValueExA(m_hKey, pszName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue),
                            sizeof(dwValue));
}

LONG CRegistryKey::WriteString(LPCSTR pszName, LPCSTR pszValue)
{
    // The size counts the terminating NUL.
    return ::RegSetValueExA(m_hKey, pszName, 0, REG_SZ, reinterpret_cast<const BYTE*>(pszValue),
                            static_cast<DWORD>(std::strlen(pszValue) + 1));
}

LONG CRegistryKey::WriteBinary(LPCSTR pszName, const BYTE* pData, DWORD dwSize)
{
    return ::RegSetValueExA(m_hKey, pszName, 0, REG_BINARY, pData, dwSize);
}

LONG CRegistryKey::ReadDword(LPCSTR pszName, DWORD& dwValue)
{
    // A shorter value leaves the upper bytes zero (little-endian).
    BYTE data[4] = { 0, 0, 0, 0 };
    DWORD type = 0, size = sizeof(data);
    LONG status = ::RegQueryValueExA(m_hKey, pszName, NULL, &type, data, &size);
    if (status == ERROR_SUCCESS)
        dwValue = data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<DWORD>(data[3]) << 24);
    return status;
}

LONG CRegistryKey::ReadString(LPCSTR pszName, CString& strValue)
{
    char data[kStringReadSize];
    DWORD type = 0, size = kStringReadSize;
    LONG status = ::RegQueryValueExA(m_hKey, pszName, NULL, &type, reinterpret_cast<BYTE*>(data), &size);
    if (status == ERROR_SUCCESS) {
        // Up to the first NUL, or every byte read when the value holds none.
        const char* nul = static_cast<const char*>(std::memchr(data, '\0', size));
        // A stored string may lack its NUL, so the length comes from size, not from a search past
        // the data.
        strValue = CString(data, nul ? static_cast<int>(nul - data) : static_cast<int>(size));
    }
    return status;
}

LONG CRegistryKey::ReadBinary(LPCSTR pszName, BYTE* pData, DWORD* pdwSize)
{
    DWORD type = 0;
    return ::RegQueryValueExA(m_hKey, pszName, NULL, &type, pData, pdwSize);
}

LONG CRegistryKey::EnumKey(DWORD dwIndex, LPSTR pszName, DWORD dwNameSize)
{
    if (m_hKey == NULL)
        return ERROR_INVALID_BLOCK;
    // The name buffer holds an empty string before the call.
    pszName[0] = '\0';
    return ::RegEnumKeyA(m_hKey, dwIndex, pszName, dwNameSize);
}
