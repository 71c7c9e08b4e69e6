// The wizard's settings under SOFTWARE\TAVRO of the local machine.
#include "DorvaneDlg.h"
#include "RegistryKey.h"

namespace {
const char kSettingsKey[] = "SOFTWARE\\TAVRO";
}

BOOL CDorvaneDlg::LoadSettings()
{
    CRegistryKey key;
    if (key.Open(HKEY_LOCAL_MACHINE, kSettingsKey, TRUE) != ERROR_SUCCESS)
        return FALSE;
    if (key.ReadString("ServerIP", m_strServerIP) != ERROR_SUCCESS)
        m_strServerIP = "127.0.0.1";
    key.Close();
    return TRUE;
}

BOOL CDorvaneDlg::SaveSettings(int nMode)
{
    (void)nMode;
    return FALSE;
}
