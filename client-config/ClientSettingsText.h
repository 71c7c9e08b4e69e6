// The workstation's settings as text: the settings file's lines, the dotted
// address, the web identifier rule and the data source's attribute list.
// Pure logic: no window, no file, no registry.
#ifndef CLIENTCONFIG_CLIENTSETTINGSTEXT_H
#define CLIENTCONFIG_CLIENTSETTINGSTEXT_H

#include "afxstr.h"

// The longest settings file that is read.
const int kMaxSettingsFileSize = 510;

// The settings file's text: five name=value lines and an empty one.
CString FormatSettingsText(DWORD nServerPort, DWORD nSQLPort, LPCSTR pszServerIP, LPCSTR pszHost,
                           LPCSTR pszWcid);

// Finds the first occurrence of pszKey ("Host=") anywhere in pszText; the
// value runs from after the key to the first CR, LF or NUL. FALSE when the
// key is missing.
BOOL FindSettingsValue(LPCSTR pszText, LPCSTR pszKey, CString& strValue);

// Splits a dotted address into up to four bytes (each the low eight bits of
// atoi of its part); bytes no part reaches keep their values. Only the first
// 31 characters of the text are looked at.
void SplitAddressText(LPCSTR pszAddress, BYTE ip[4]);

// When no web site domain is known, the identifier gives it: the domain
// becomes the identifier's text and the identifier the part between its
// first and second '.' (to the end without a second '.', empty without any).
void DeriveHostFromWcid(CString& strHost, CString& strWcid);

// The attribute list of the system data source `tavro`: the local form for
// "127.0.0.1", else the remote form over TCP/IP with the database port.
// NUL-separated entries ended by one more NUL; FALSE (and an empty list) when
// it would not fit nSize bytes.
BOOL BuildClientAttributeList(LPCSTR pszServerIP, DWORD nSQLPort, char* pBuffer, int nSize);

#endif
