// Dialog data exchange and validation of text, numbers and combo-box text.
//
// The exchange functions move a member into its control (filling the dialog)
// or out of it (UpdateData(TRUE)). A value that cannot be taken shows the
// framework's prompt from the program's string table, puts the focus on the
// control and ends the exchange (CDataExchange::Fail).
//
// The parsing and prompt formatting at the top need no window, so they also
// compile natively (fuzzing).
#ifndef AFX_AFXDDX_H
#define AFX_AFXDDX_H

#include "afxstr.h"

// The framework's prompts; each program's string table holds the texts.
#define AFX_IDP_PARSE_INT_RANGE     61714   // %1 lower bound, %2 upper bound
#define AFX_IDP_PARSE_STRING_SIZE   61716   // %1 the most characters allowed
#define AFX_IDP_PARSE_UINT          61719

// Reads an unsigned decimal number: blanks and tabs may surround it, a
// leading '-' is refused, nothing else may follow it, a value beyond 32 bits
// is refused, and a text that yields 0 is taken only when its first
// non-blank character is '0'. FALSE leaves *pValue unchanged.
BOOL AfxParseUnsigned(LPCSTR pszText, UINT* pValue);

// pszFormat with every "%1" replaced by psz1 and every "%2" by psz2 (a
// missing argument stands for the empty text). Double-byte characters are
// copied whole.
CString AfxFormatPrompt(LPCSTR pszFormat, LPCSTR psz1, LPCSTR psz2 = NULL);

#ifdef _WIN32
#include "afxdlg.h"

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// Numbers are written in decimal and read with AfxParseUnsigned.
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value);

// Into the control: the first item that begins with value (case-insensitive)
// is selected; with none, value goes into the edit part as it is. Out of the
// control: the text of the edit part.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);

// Validation of the value that the exchange just before has read; they act
// only when reading the controls, on the control last exchanged.
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal);
// Also limits the edit's text to nChars when filling the controls.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);
#endif

#endif
