/*
 * Parses and formats values for dialog data exchange. When saving, each DDX_ call reads a
 * control's text into a member; otherwise it writes the member into the control. The DDV_ checks
 * act only when saving, except that DDV_MaxChars limits the last prepared edit control while
 * loading. Bad input shows a resource prompt, with %1 and %2 filled by AfxFormatPrompt, then calls
 * Fail on the exchange.
 */
#include "afxddx.h"

#include <cstring>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

BOOL AfxParseUnsigned(LPCSTR pszText, UINT* pValue)
{
    const char* p = pszText ? pszText : "";
    while (IsBlank(*p))
        ++p;
    // Remembered for the zero check at the end. Examples: " 42 " gives 42, "+7" gives 7, "00"
    // gives 0, and "-0" and "+0" are refused.
    const char firstNonBlank = *p;
    if (firstNonBlank == '-')
        return FALSE;
    if (*p == '+')
        ++p;
    unsigned long long value = 0;
    while (*p >= '0' && *p <= '9') {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Beyond 32 bits the number would wrap to another value.
        if (value > 0xFFFFFFFFull)
            return FALSE;
        ++p;
    }
    while (IsBlank(*p))
        ++p;
    if (*p != '\0')
        return FALSE;
    // Also refuses an empty text, blanks only and a bare sign.
    if (value == 0 && firstNonBlank != '0')
        return FALSE;
    *pValue = static_cast<UINT>(value);
    return TRUE;
}

CString AfxFormatPrompt(LPCSTR pszFormat, LPCSTR psz1, LPCSTR psz2)
{
    CString result;
    const char* p = pszFormat ? pszFormat : "";
    while (*p != '\0') {
        // Only %1 and %2 are replaced, and any other % passes through. Example: "From %1 to %2"
        // with "1" and "10" gives "From 1 to 10". A null argument adds nothing.
        if (p[0] == '%' && (p[1] == '1' || p[1] == '2')) {
            LPCSTR arg = p[1] == '1' ? psz1 : psz2;
            result += arg ? arg : "";
            p += 2;
        } else if (AfxIsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0') {
            result += CString(p, 2);
            p += 2;
        } else {
            result += *p++;
        }
    }
    return result;
}

#ifdef _WIN32

#include "afxapp.h"

#include <cstdio>

namespace {

CString ControlText(HWND hCtrl)
{
    CString text;
    int n = ::GetWindowTextLengthA(hCtrl);
    ::GetWindowTextA(hCtrl, text.GetBufferSetLength(n + 1), n + 1);
    text.ReleaseBuffer();
    return text;
}

// Reads the edit as an unsigned number; on a text that is none, the
// prompt and the end of the exchange.
UINT ReadUnsigned(CDataExchange* pDX, HWND hCtrl)
{
    UINT value = 0;
    if (!AfxParseUnsigned(ControlText(hCtrl), &value)) {
        // Shows the parse prompt before Fail ends the exchange.
        AfxMessageBox(AFX_IDP_PARSE_UINT, MB_OK);
        pDX->Fail();
    }
    return value;
}

CString Decimal(unsigned long value)
{
    // 16 bytes hold any 32-bit unsigned value in decimal (10 digits) plus the NUL.
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%lu", value);
    return CString(buf);
}

} // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ControlText(hCtrl);
    else
        ::SetWindowTextA(hCtrl, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    HWND hCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ReadUnsigned(pDX, hCtrl);
    else
        ::SetWindowTextA(hCtrl, Decimal(value));
}

void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    HWND hCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = ReadUnsigned(pDX, hCtrl);
    else
        ::SetWindowTextA(hCtrl, Decimal(value));
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hCombo = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = ControlText(hCombo);
    } else if (::SendMessageA(hCombo, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCSTR)value) == CB_ERR) {
        ::SetWindowTextA(hCombo, value);
    }
}

void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    // The range is inclusive. Example: min 1 and max 10 with value 0 shows the prompt filled with
    // "1" and "10".
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal))
        return;
    CString format;
    format.LoadString(AFX_IDP_PARSE_INT_RANGE);
    AfxMessageBox(AfxFormatPrompt(format, Decimal(minVal), Decimal(maxVal)), MB_OK, AFX_IDP_PARSE_INT_RANGE);
    pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars)
{
    if (!pDX->m_bSaveAndValidate) {
        // While loading, this limits the most recently prepared control to nChars.
        if (pDX->m_hWndLastControl != NULL)
            ::SendMessageA(pDX->m_hWndLastControl, EM_LIMITTEXT, (WPARAM)nChars, 0);
        return;
    }
    // GetLength counts bytes, so double-byte characters count twice.
    if (value.GetLength() <= nChars)
        return;
    CString format;
    format.LoadString(AFX_IDP_PARSE_STRING_SIZE);
    AfxMessageBox(AfxFormatPrompt(format, Decimal(static_cast<unsigned long>(nChars))), MB_OK,
                  AFX_IDP_PARSE_STRING_SIZE);
    pDX->Fail();
}

#endif
