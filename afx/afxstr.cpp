/*
 * Implements the multibyte-aware CString operations and lead-byte detection. Each forward walk
 * steps by CharLength, so an index always sits at the start of a character and a trail byte is
 * never matched, trimmed or case-folded as ASCII. Slicing counts bytes and clamps rather than
 * failing; Format measures once and writes once; the buffer calls hand out the std::string storage
 * directly.
 */
#include "afxstr.h"

#include <cstdio>
#include <cstring>

bool AfxIsLeadByte(unsigned char c)
{
#ifdef _WIN32
    return IsDBCSLeadByte(c) != 0;
#else
    return c >= 0x81 && c <= 0xFE;
#endif
}

namespace {

// Length in bytes of the character that starts at s[i] (1 or 2); a lead byte
// at the very end stands alone.
size_t CharLength(const std::string& s, size_t i)
{
    // A lead byte followed by NUL, or last in the string, counts as one byte, so the walk never
    // steps past the end; with a lead byte L, the string L 'a' 'b' steps 2, then 1.
    if (AfxIsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() && s[i + 1] != '\0')
        return 2;
    return 1;
}

bool IsSpaceByte(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

} // namespace

int CString::Compare(LPCSTR psz) const
{
    return std::strcmp(m_str.c_str(), psz ? psz : "");
}

int CString::CompareNoCase(LPCSTR psz) const
{
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;; ++a, ++b) {
        int ca = static_cast<unsigned char>(AsciiLower(static_cast<char>(*a)));
        int cb = static_cast<unsigned char>(AsciiLower(static_cast<char>(*b)));
        // Stops at the first difference or at the shared terminator; "ABC" against "abd" gives 'c'
        // - 'd', which is -1.
        if (ca != cb || ca == 0)
            return ca - cb;
    }
}

CString CString::Left(int nCount) const
{
    if (nCount < 0) nCount = 0;
    if (nCount >= GetLength()) return *this;
    return CString(m_str.c_str(), nCount);
}

CString CString::Right(int nCount) const
{
    if (nCount < 0) nCount = 0;
    if (nCount >= GetLength()) return *this;
    return CString(m_str.c_str() + GetLength() - nCount, nCount);
}

CString CString::Mid(int nFirst) const
{
    // Mid(2) on "abcdef" asks for 6 - 2 = 4 bytes, giving "cdef"; a negative start counts as 0.
    return Mid(nFirst, GetLength() - (nFirst < 0 ? 0 : nFirst));
}

CString CString::Mid(int nFirst, int nCount) const
{
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    if (nFirst >= GetLength()) return CString();
    // Clamps the count to what remains, so Mid(4, 10) on "abcdef" gives "ef".
    if (nFirst + nCount > GetLength()) nCount = GetLength() - nFirst;
    return CString(m_str.c_str() + nFirst, nCount);
}

int CString::Find(char ch) const
{
    // Only single-byte characters can match, so a trail byte equal to ch is skipped.
    for (size_t i = 0; i < m_str.size(); i += CharLength(m_str, i))
        if (m_str[i] == ch && CharLength(m_str, i) == 1)
            return static_cast<int>(i);
    return -1;
}

int CString::Find(LPCSTR pszSub) const
{
    if (!pszSub) return -1;
    size_t n = std::strlen(pszSub);
    for (size_t i = 0; i < m_str.size(); i += CharLength(m_str, i))
        if (m_str.compare(i, n, pszSub) == 0)
            return static_cast<int>(i);
    // An empty needle matches at 0, even in an empty string.
    return n == 0 ? 0 : -1;
}

int CString::ReverseFind(char ch) const
{
    int found = -1;
    // Scans forward to the end and keeps the last single-byte match, because a backward scan
    // cannot tell trail bytes from lead bytes.
    for (size_t i = 0; i < m_str.size(); i += CharLength(m_str, i))
        if (m_str[i] == ch && CharLength(m_str, i) == 1)
            found = static_cast<int>(i);
    return found;
}

void CString::TrimLeft()
{
    size_t i = 0;
    // A byte-wise scan is enough here: everything skipped is single-byte white space, so i always
    // stays at a character start.
    while (i < m_str.size() && IsSpaceByte(m_str[i]))
        ++i;
    m_str.erase(0, i);
}

void CString::TrimRight()
{
    // Walk forward so that a trail byte equal to a blank is never taken for one.
    size_t keep = 0;
    for (size_t i = 0; i < m_str.size();) {
        size_t len = CharLength(m_str, i);
        // keep ends just after the last non-blank character; for "ab  " it ends at 2.
        if (!(len == 1 && IsSpaceByte(m_str[i])))
            keep = i + len;
        i += len;
    }
    m_str.erase(keep);
}

void CString::MakeUpper()
{
    for (size_t i = 0; i < m_str.size(); i += CharLength(m_str, i))
        if (CharLength(m_str, i) == 1)
            m_str[i] = AsciiUpper(m_str[i]);
}

void CString::MakeLower()
{
    for (size_t i = 0; i < m_str.size(); i += CharLength(m_str, i))
        if (CharLength(m_str, i) == 1)
            m_str[i] = AsciiLower(m_str[i]);
}

void CString::Format(LPCSTR pszFormat, ...)
{
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(LPCSTR pszFormat, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    // The first pass runs on a copy of the list and only measures the output; a list that
    // vsnprintf has consumed cannot be reused.
    int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    if (n < 0) { m_str.clear(); return; }
    std::string out(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(&out[0], out.size(), pszFormat, args);
    out.resize(static_cast<size_t>(n));
    m_str.swap(out);
}

LPSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength > GetLength())
        m_str.resize(static_cast<size_t>(nMinBufLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength)
{
    if (nNewLength < 0)
        nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    m_str.resize(static_cast<size_t>(nNewLength));
}

LPSTR CString::GetBufferSetLength(int nNewLength)
{
    m_str.resize(static_cast<size_t>(nNewLength > 0 ? nNewLength : 0));
    return &m_str[0];
}

#ifdef _WIN32
HINSTANCE AfxGetResourceHandle();

BOOL CString::LoadString(UINT nID)
{
    char buf[1024];
    // LoadStringA cuts text longer than the buffer to fit; 0 means no such string, and this string
    // is cleared.
    int n = ::LoadStringA(AfxGetResourceHandle(), nID, buf, sizeof(buf));
    if (n <= 0) { m_str.clear(); return FALSE; }
    m_str.assign(buf, static_cast<size_t>(n));
    return TRUE;
}
#endif
