// The ODBC installer's SQLConfigDataSource, bound by name from the system
// folder's odbccp32.dll at its first call, so that a machine without the
// installer still starts.
#ifndef AFX_AFXODBCINST_H
#define AFX_AFXODBCINST_H

#include <windows.h>
#include <odbcinst.h>

// Declared by odbcinst.h; defined by this layer. When the library cannot be
// loaded or lacks the function, a message box says so and the result is FALSE;
// a later call tries to load the library again.
extern "C" BOOL WINAPI SQLConfigDataSource(HWND hwndParent, WORD fRequest, LPCSTR lpszDriver,
                                           LPCSTR lpszAttributes);

#endif
