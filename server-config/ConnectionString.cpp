#include "ConnectionString.h"

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}

CString ConnectionStringValue(const CString& strValue)
{
    const std::string& s = strValue.str();
    bool needsBraces = !s.empty() && (IsBlank(s.front()) || IsBlank(s.back()));
    // Searched bytewise on purpose: the driver manager splits bytes, so a GBK
    // trail byte equal to one of these marks must be protected as well.
    if (s.find_first_of(";{}=") != std::string::npos)
        needsBraces = true;
    if (!needsBraces)
        return strValue;
    CString quoted("{");
    for (char c : s) {
        quoted += c;
        if (c == '}')
            quoted += '}';
    }
    quoted += '}';
    return quoted;
}
