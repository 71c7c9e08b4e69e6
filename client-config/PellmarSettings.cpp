// The workstation's settings: the file TavroSet.dat in the program's folder
// first, the registry key SOFTWARE\TAVRO as the fallback and second store.
#include "PellmarDlg.h"
#include "PellmarApp.h"
#include "ClientSettingsText.h"
#include "RegistryKey.h"

#include <cstdlib>
#include <cstring>

namespace {

const char kSettingsKey[] = "SOFTWARE\\TAVRO";
// Ports below this in the file send the load to the registry.
const DWORD kLowestFilePort = 100;

// Reads a port after pszKey; FALSE when the key is missing or the port is
// below the lowest usable one (nPort keeps what was read all the same).
BOOL ReadFilePort(LPCSTR pszText, LPCSTR pszKey, DWORD& nPort)
{
    CString value;
    if (!FindSettingsValue(pszText, pszKey, value))
        return FALSE;
    nPort = static_cast<DWORD>(std::atoi(value));
    return nPort >= kLowestFilePort;
}

} // namespace

CString CPellmarDlg::SettingsFilePath()
{
    CString path;
    path.Format("%sTavroSet.dat", theApp.m_szAppPath);
    return path;
}

BOOL CPellmarDlg::SaveSettings(BOOL* pbFileWritten)
{
    CString path = SettingsFilePath();
    CFile file;
    // A file that cannot be opened (held by another program, read-only) keeps
    // its old values, which the next start would read first: the caller says so.
    BOOL fileOpened = file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::typeBinary);
    if (pbFileWritten)
        *pbFileWritten = fileOpened;
    if (fileOpened) {
        // Values taken from the stores may be long: the whole text is written,
        // and a file too long to be read again falls back to the registry.
        CString text = FormatSettingsText(m_nServerPort, m_nSQLPort, m_strServerIP, m_strHost, m_strWcid);
        file.Write((LPCSTR)text, static_cast<UINT>(text.GetLength()));
        file.Close();
    }

    CRegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSettingsKey, FALSE) != ERROR_SUCCESS)
        return FALSE;
    key.WriteString("ServerIP", m_strServerIP);
    key.WriteDword("ServerPort", m_nServerPort);
    key.WriteString("Host", m_strHost);
    key.WriteString("Wcid", m_strWcid);
    key.WriteDword("SQLPort", m_nSQLPort);
    key.Close();
    return TRUE;
}

BOOL CPellmarDlg::LoadSettings()
{
    CString path = SettingsFilePath();
    char text[kMaxSettingsFileSize + 2];
    std::memset(text, 0, sizeof(text));
    bool haveText = false;
    {
        CFile file;
        if (file.Open(path, CFile::modeRead | CFile::typeBinary) && file.GetLength() <= kMaxSettingsFileSize) {
            file.Read(text, kMaxSettingsFileSize);
            haveText = true;
        }
    }

    bool complete = haveText && ReadFilePort(text, "ServerPort=", m_nServerPort) &&
                    ReadFilePort(text, "SQLPort=", m_nSQLPort) &&
                    FindSettingsValue(text, "ServerIP=", m_strServerIP) &&
                    FindSettingsValue(text, "Host=", m_strHost) && FindSettingsValue(text, "Wcid=", m_strWcid);
    if (complete && (!m_strServerIP.IsEmpty() || !m_strHost.IsEmpty()))
        return TRUE;

    CRegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSettingsKey, TRUE) != ERROR_SUCCESS)
        return FALSE;
    key.ReadString("ServerIP", m_strServerIP);
    key.ReadString("Host", m_strHost);
    key.ReadString("Wcid", m_strWcid);
    key.ReadDword("SQLPort", m_nSQLPort);
    key.Close();

    DeriveHostFromWcid(m_strHost, m_strWcid);
    return TRUE;
}
