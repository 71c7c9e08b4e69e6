// The wizard's settings under SOFTWARE\TAVRO of the local machine. The
// data-source name, the password and the login are stored only as scrambled
// blocks.
#include "DorvaneDlg.h"
#include "RegistryKey.h"
#include "ValueScrambler.h"

#include <cstring>

namespace {

const char kSettingsKey[] = "SOFTWARE\\TAVRO";
const int kBlockSize = 128;
// The longest text a block carries.
const int kMaxStoredText = kBlockSize / 2;
// Ports outside this range are not taken from the registry.
const DWORD kLowestLoadedPort = 1025;
const DWORD kHighestLoadedPort = 65534;

// Reads one scrambled value; sets strValue only when the block unscrambles.
void LoadScrambled(CRegistryKey& key, LPCSTR pszName, CString& strValue)
{
    char block[kBlockSize];
    std::memset(block, 0, sizeof(block));
    DWORD size = sizeof(block);
    if (key.ReadBinary(pszName, reinterpret_cast<BYTE*>(block), &size) != ERROR_SUCCESS)
        return;
    if (UnscrambleValue(block, kBlockSize) != 0)
        return;
    strValue = block;
}

// Writes one scrambled value; FALSE (nothing written) when the text is too
// long for a block.
BOOL SaveScrambled(CRegistryKey& key, LPCSTR pszName, const CString& strValue)
{
    if (strValue.GetLength() > kMaxStoredText)
        return FALSE;
    char block[kBlockSize];
    std::memset(block, 0, sizeof(block));
    std::memcpy(block, (LPCSTR)strValue, strValue.GetLength() + 1);
    if (ScrambleValue(block, kBlockSize) != 0)
        return FALSE;
    key.WriteBinary(pszName, reinterpret_cast<const BYTE*>(block), kBlockSize);
    return TRUE;
}

} // namespace

BOOL CDorvaneDlg::LoadSettings()
{
    CRegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSettingsKey, TRUE) != ERROR_SUCCESS)
        return FALSE;
    LoadScrambled(key, "Item1", m_strDsn);
    LoadScrambled(key, "Item2", m_strPassword);
    LoadScrambled(key, "Item5", m_strLogin);
    if (key.ReadString("ServerIP", m_strServerIP) != ERROR_SUCCESS)
        m_strServerIP = "127.0.0.1";
    DWORD dwPort = 0;
    if (key.ReadDword("SQLPort", dwPort) == ERROR_SUCCESS && dwPort >= kLowestLoadedPort &&
        dwPort <= kHighestLoadedPort)
        m_nSQLPort = dwPort;
    key.Close();
    return TRUE;
}

BOOL CDorvaneDlg::SaveSettings(int nMode, UINT* pnSkipped)
{
    if (pnSkipped)
        *pnSkipped = 0;
    CRegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSettingsKey, FALSE) != ERROR_SUCCESS)
        return FALSE;
    if (nMode == 2) {
        UINT skipped = 0;
        if (!SaveScrambled(key, "Item1", m_strDsn))
            skipped |= kSkippedDsn;
        if (!SaveScrambled(key, "Item2", m_strPassword))
            skipped |= kSkippedPassword;
        if (!SaveScrambled(key, "Item5", m_strLogin))
            skipped |= kSkippedLogin;
        key.WriteDword("SQLPort", m_nSQLPort);
        if (pnSkipped)
            *pnSkipped = skipped;
    }
    key.Close();
    return TRUE;
}
