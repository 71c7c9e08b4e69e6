// Exceptions of the class-library layer. They are thrown as pointers to heap
// objects, and whoever catches one deletes it with Delete().
#ifndef AFX_AFXEXCEPT_H
#define AFX_AFXEXCEPT_H

#include "afxstr.h"

class CException
{
public:
    virtual ~CException() {}
    void Delete() { delete this; }
    // Fills pszError with the text the error box shows; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPSTR pszError, UINT nMaxError) const;
    // Shows the error in a message box (the framework's default handling).
    virtual int ReportError(UINT nType = MB_OK | MB_ICONEXCLAMATION) const;
};

// Thrown by data exchange after it has told the user what is wrong.
class CUserException : public CException
{
};

// Throws a CUserException; used by data validation after its prompt.
[[noreturn]] void AfxThrowUserException();

#endif
