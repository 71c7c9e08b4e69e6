// 8-bit strings and string arrays of the class-library layer.
//
// Text is multibyte in the system's code page (936 on the target machines):
// searching and trimming walk whole characters, so a trail byte of a double-byte
// character never counts as a separator or as white space. This header needs no
// window: the pure logic built on it also compiles natively (fuzzing).
#ifndef AFX_AFXSTR_H
#define AFX_AFXSTR_H

#include <cstdarg>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned int UINT;
// 32 bits as on Windows (unsigned long has 64 here); also what unixODBC's
// sqltypes.h declares, so the ODBC headers can follow this one.
typedef unsigned int DWORD;
#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif

// TRUE when c starts a double-byte character of the active code page
// (on other hosts: the GBK lead-byte range, 0x81..0xFE).
bool AfxIsLeadByte(unsigned char c);

class CString
{
public:
    CString() {}
    CString(const CString& other) = default;
    CString(LPCSTR psz) : m_str(psz ? psz : "") {}
    CString(LPCSTR pch, int nLength) : m_str(pch, nLength > 0 ? nLength : 0) {}
    CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}

    CString& operator=(const CString& other) = default;
    CString& operator=(LPCSTR psz) { m_str = psz ? psz : ""; return *this; }
    CString& operator=(char ch) { m_str.assign(1, ch); return *this; }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    bool IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    operator LPCSTR() const { return m_str.c_str(); }
    char GetAt(int nIndex) const { return m_str[nIndex]; }
    char operator[](int nIndex) const { return m_str[nIndex]; }
    void SetAt(int nIndex, char ch) { m_str[nIndex] = ch; }

    CString& operator+=(const CString& s) { m_str += s.m_str; return *this; }
    CString& operator+=(LPCSTR psz) { if (psz) m_str += psz; return *this; }
    CString& operator+=(char ch) { m_str += ch; return *this; }
    friend CString operator+(const CString& a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, LPCSTR b) { CString r(a); r += b; return r; }
    friend CString operator+(LPCSTR a, const CString& b) { CString r(a); r += b; return r; }
    friend CString operator+(const CString& a, char b) { CString r(a); r += b; return r; }

    // Byte-wise comparison (strcmp order); CompareNoCase folds ASCII letters only,
    // so double-byte characters compare unchanged.
    int Compare(LPCSTR psz) const;
    int CompareNoCase(LPCSTR psz) const;
    friend bool operator==(const CString& a, LPCSTR b) { return a.Compare(b) == 0; }
    friend bool operator==(const CString& a, const CString& b) { return a.m_str == b.m_str; }
    friend bool operator!=(const CString& a, LPCSTR b) { return a.Compare(b) != 0; }
    friend bool operator!=(const CString& a, const CString& b) { return a.m_str != b.m_str; }
    friend bool operator<(const CString& a, const CString& b) { return a.m_str < b.m_str; }

    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;

    // Searches by characters: a match never starts on a trail byte.
    int Find(char ch) const;
    int Find(LPCSTR pszSub) const;
    int ReverseFind(char ch) const;

    // White space is the C locale's: space, \t, \n, \v, \f, \r (single bytes;
    // the double-byte space is kept).
    void TrimLeft();
    void TrimRight();
    void Trim() { TrimRight(); TrimLeft(); }
    // ASCII letters only: double-byte characters stay as they are.
    void MakeUpper();
    void MakeLower();

    void Format(LPCSTR pszFormat, ...);
    void FormatV(LPCSTR pszFormat, va_list args);

    // Direct access for APIs that write into a buffer.
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);

#ifdef _WIN32
    BOOL LoadString(UINT nID);
#endif

    const std::string& str() const { return m_str; }

private:
    std::string m_str;
};

class CStringArray
{
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    void SetSize(int nNewSize) { m_items.resize(nNewSize > 0 ? nNewSize : 0); }
    int Add(const CString& s) { m_items.push_back(s); return GetSize() - 1; }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(int nIndex) { m_items.erase(m_items.begin() + nIndex); }
    const CString& GetAt(int nIndex) const { return m_items[nIndex]; }
    void SetAt(int nIndex, const CString& s) { m_items[nIndex] = s; }
    CString& ElementAt(int nIndex) { return m_items[nIndex]; }
    CString& operator[](int nIndex) { return m_items[nIndex]; }
    const CString& operator[](int nIndex) const { return m_items[nIndex]; }

private:
    std::vector<CString> m_items;
};

#endif
