/*
 * Provides SQLConfigDataSource itself. The first call loads the ODBC installer library from the
 * system folder and looks up its function, and both are kept in globals for later calls; each call
 * then passes its arguments on. When the library or the function is missing, a message box
 * explains and FALSE is returned. Nothing is stored in that case, so the next call tries again.
 */
#include "afxodbcinst.h"
#include "afxdelayload.h"
#include "afxstr.h"

namespace {

typedef BOOL(WINAPI* PFN_SQLCONFIGDATASOURCE)(HWND, WORD, LPCSTR, LPCSTR);

const char kInstallerCaption[] = "ODBC Installer Error";

HMODULE g_hInstaller = NULL;
PFN_SQLCONFIGDATASOURCE g_pfnConfigDataSource = NULL;

} // namespace

extern "C" BOOL WINAPI SQLConfigDataSource(HWND hwndParent, WORD fRequest, LPCSTR lpszDriver,
                                           LPCSTR lpszAttributes)
{
    if (g_hInstaller == NULL) {
        // From the system folder only, by its full path: a library of the
        // same name in the program's folder or the current folder must never
        // be loaded (see afxdelayload.h).
        g_hInstaller = AfxLoadSystemLibrary("odbccp32.dll");
        if (g_hInstaller == NULL) {
            ::MessageBoxA(NULL, "The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.",
                          kInstallerCaption, MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
    }
    if (g_pfnConfigDataSource == NULL) {
        g_pfnConfigDataSource =
            reinterpret_cast<PFN_SQLCONFIGDATASOURCE>(::GetProcAddress(g_hInstaller, "SQLConfigDataSource"));
        if (g_pfnConfigDataSource == NULL) {
            char program[MAX_PATH] = "";
            char library[MAX_PATH] = "";
            ::GetModuleFileNameA(NULL, program, MAX_PATH - 1);
            ::GetModuleFileNameA(g_hInstaller, library, MAX_PATH - 1);
            CString text;
            text.Format("The program %s, or one of its DLLs attempted to call the function %s which is not "
                        "supported in the loaded ODBC installer DLL (%s).  Press OK to proceed.",
                        program, "SQLConfigDataSource", library);
            ::MessageBoxA(NULL, text, kInstallerCaption, MB_OK | MB_ICONINFORMATION);
            return FALSE;
        }
    }
    return g_pfnConfigDataSource(hwndParent, fRequest, lpszDriver, lpszAttributes);
}
