/*
 * Provides the base exception's empty message, a message box that falls back to a fixed text, and
 * the throw of a heap-allocated CUserException.
 */
#include "afxexcept.h"
#include "afxapp.h"

BOOL CException::GetErrorMessage(LPSTR pszError, UINT nMaxError) const
{
    if (pszError && nMaxError > 0)
        pszError[0] = '\0';
    return FALSE;
}

int CException::ReportError(UINT nType) const
{
    char text[1024];
    if (!GetErrorMessage(text, sizeof(text)) || text[0] == '\0')
        lstrcpynA(text, "An unsupported operation was attempted.", sizeof(text));
    return AfxMessageBox(text, nType);
}

void AfxThrowUserException()
{
    throw new CUserException;
}
