// The programs run with administrator rights from whatever folder they were
// copied to, and Windows takes a library that is not a known system library
// from the program's folder first. So ODBC32.dll is a delay-loaded import of
// the programs: the hook below loads every delay-loaded library by its full
// path in the system folder, on every Windows, including those that lack
// SetDefaultDllDirectories (Vista, Windows 7 without its update).
#include "afxdelayload.h"

#include <delayimp.h>

namespace {

typedef BOOL(WINAPI* PFN_SETDEFAULTDLLDIRECTORIES)(DWORD);

// The delay-load helper asks here before it loads a library: the system
// folder's library, never one found by name. A library missing from the
// system folder ends the program with a message, as Windows does for a
// missing import, rather than letting the helper search for it by name.
FARPROC WINAPI LoadDelayedFromSystemFolder(unsigned dliNotify, PDelayLoadInfo pdli)
{
    if (dliNotify != dliNotePreLoadLibrary)
        return NULL;
    HMODULE hModule = AfxLoadSystemLibrary(pdli->szDll);
    if (hModule == NULL) {
        char text[MAX_PATH + 64];
        ::wsprintfA(text, "The system library %s could not be loaded.", pdli->szDll);
        ::MessageBoxA(NULL, text, NULL, MB_OK | MB_ICONERROR);
        ::ExitProcess(ERROR_MOD_NOT_FOUND);
    }
    return reinterpret_cast<FARPROC>(hModule);
}

} // namespace

// Read by the toolchain's delay-load helper (__delayLoadHelper2).
PfnDliHook __pfnDliNotifyHook2 = LoadDelayedFromSystemFolder;

void AfxRestrictLibrarySearch()
{
    HMODULE hKernel = ::GetModuleHandleA("kernel32.dll");
    PFN_SETDEFAULTDLLDIRECTORIES pfnSetDefaultDllDirectories = NULL;
    if (hKernel != NULL)
        pfnSetDefaultDllDirectories = reinterpret_cast<PFN_SETDEFAULTDLLDIRECTORIES>(
            reinterpret_cast<void*>(::GetProcAddress(hKernel, "SetDefaultDllDirectories")));
    if (pfnSetDefaultDllDirectories != NULL)
        pfnSetDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

HMODULE AfxLoadSystemLibrary(LPCSTR pszFileName)
{
    char path[MAX_PATH];
    UINT length = ::GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + ::lstrlenA(pszFileName) + 1 > MAX_PATH)
        return NULL;
    path[length] = '\\';
    ::lstrcpyA(path + length + 1, pszFileName);
    return ::LoadLibraryExA(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}
