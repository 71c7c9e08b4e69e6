// Libraries outside Windows' list of known system libraries (ODBC32.dll, the
// ODBC installer): taken from the system folder only, never from the
// program's folder.
#ifndef AFX_AFXDELAYLOAD_H
#define AFX_AFXDELAYLOAD_H

#include <windows.h>

// Makes the system folder the only place where the process looks for a
// library loaded by name (SetDefaultDllDirectories, where the system has it).
// The programs' entry calls it before anything else runs.
void AfxRestrictLibrarySearch();

// The library pszFileName (a file name without folder) of the system folder,
// loaded by its full path; its own imports are looked up beside it. NULL
// when the path cannot be made or the library cannot be loaded.
HMODULE AfxLoadSystemLibrary(LPCSTR pszFileName);

#endif
