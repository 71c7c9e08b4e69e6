/*
 * Converts the workstation's settings to and from text. It formats the settings file, finds a
 * value in it, splits a dotted address into bytes, fills an empty domain from the identifier, and
 * builds the data source's NUL-separated attribute list, with each function working only on its
 * arguments.
 */
#include "ClientSettingsText.h"

#include <cstdlib>
#include <cstring>
#include <string>

CString FormatSettingsText(DWORD nServerPort, DWORD nSQLPort, LPCSTR pszServerIP, LPCSTR pszHost, LPCSTR pszWcid)
{
    // Ports are written signed: a stored -1 stays -1.
    CString text;
    text.Format("ServerPort=%d\r\nSQLPort=%d\r\nServerIP=%s\r\nHost=%s\r\nWcid=%s\r\n\r\n", (int)nServerPort,
                (int)nSQLPort, pszServerIP, pszHost, pszWcid);
    return text;
}

BOOL FindSettingsValue(LPCSTR pszText, LPCSTR pszKey, CString& strValue)
{
    // No line start is required, so the key "IP=" would match inside "ServerIP=" when that comes
    // first.
    const char* found = std::strstr(pszText, pszKey);
    if (found == NULL)
        return FALSE;
    const char* value = found + std::strlen(pszKey);
    // strcspn stops at CR, LF or the closing NUL, so a last line without a line break still yields
    // its value.
    strValue = CString(value, static_cast<int>(std::strcspn(value, "\r\n")));
    return TRUE;
}

void SplitAddressText(LPCSTR pszAddress, BYTE ip[4])
{
    char buf[32];
    std::strncpy(buf, pszAddress, sizeof(buf) - 1);
    buf[sizeof(buf) - 1] = '\0';
    const char* part = buf;
    for (int i = 0; i < 4; ++i) {
        const char* dot = std::strchr(part, '.');
        ip[i] = static_cast<BYTE>(std::atoi(part));
        if (dot == NULL)
            return;
        part = dot + 1;
    }
}

void DeriveHostFromWcid(CString& strHost, CString& strWcid)
{
    if (!strHost.IsEmpty())
        return;
    strHost = strWcid;
    int first = strWcid.Find('.');
    if (first < 0) {
        strWcid.Empty();
        return;
    }
    CString rest = strWcid.Mid(first + 1);
    int second = rest.Find('.');
    strWcid = second < 0 ? rest : rest.Left(second);
}

BOOL BuildClientAttributeList(LPCSTR pszServerIP, DWORD nSQLPort, char* pBuffer, int nSize)
{
    std::string list;
    // Each entry gets its own NUL; the list's closing NUL comes from the zeroed buffer after the
    // copy.
    auto add = [&list](const std::string& entry) { list += entry; list += '\0'; };
    add("DSN=tavro");
    if (std::strcmp(pszServerIP, "127.0.0.1") == 0) {
        add("SERVER=(local)");
        add("NETWORK=(default)");
        add("ADDRESS=(default)");
    } else {
        CString address;
        address.Format("ADDRESS=%s,%d", pszServerIP, (int)nSQLPort);
        add(std::string("SERVER=") + pszServerIP);
        add("NETWORK=dbmssocn");
        add(address.str());
    }
    add("DATABASE=tavro");
    std::memset(pBuffer, 0, nSize);
    // The closing NUL of the list needs one more byte.
    if (static_cast<int>(list.size()) + 1 > nSize)
        return FALSE;
    std::memcpy(pBuffer, list.data(), list.size());
    return TRUE;
}
