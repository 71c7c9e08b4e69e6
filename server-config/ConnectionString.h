// Writing values into an ODBC connection string.
#ifndef SERVERCONFIG_CONNECTIONSTRING_H
#define SERVERCONFIG_CONNECTIONSTRING_H

#include "afxstr.h"

// The value as an ODBC connection string carries it: a value holding ';', '{',
// '}' or '=', or beginning or ending with a blank, is enclosed in braces with
// each '}' doubled, so it can never end its attribute or add another one;
// any other value is written unchanged. Pure logic (no ODBC, no window).
CString ConnectionStringValue(const CString& strValue);

#endif
