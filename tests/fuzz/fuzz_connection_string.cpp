// A login or a password written with ConnectionStringValue never adds, drops
// or changes an attribute of the connection string the data-source step
// builds. The string is read back with a reference parser of the ODBC
// connection-string grammar, and it must hold exactly DSN, UID and PWD with
// the original values.
//
// Input: the login, a zero byte, the password (which ends at a further zero
// byte: neither edit control can hold one).
#include "ConnectionString.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string TrimBlanks(const std::string& s)
{
    size_t first = 0, last = s.size();
    while (first < last && IsBlank(s[first]))
        ++first;
    while (last > first && IsBlank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

typedef std::vector<std::pair<std::string, std::string>> Attributes;

// attributes  ::= attribute { ';' attribute } [';']
// attribute   ::= keyword '=' value
// value       ::= '{' { any byte but '}' | '}}' } '}'   (braces dropped, '}}' -> '}')
//               | { any byte but ';' }                   (blanks around it dropped)
// After a closing brace only blanks may come before ';' or the end. Returns
// false on text outside this grammar.
bool ParseConnectionString(const std::string& text, Attributes& attributes)
{
    size_t at = 0;
    while (at < text.size()) {
        const size_t equals = text.find('=', at);
        if (equals == std::string::npos)
            return false;
        const std::string keyword = TrimBlanks(text.substr(at, equals - at));
        if (keyword.empty() || keyword.find(';') != std::string::npos)
            return false;
        size_t valueAt = equals + 1;
        while (valueAt < text.size() && IsBlank(text[valueAt]))
            ++valueAt;
        std::string value;
        if (valueAt < text.size() && text[valueAt] == '{') {
            size_t i = valueAt + 1;
            for (;;) {
                if (i >= text.size())
                    return false; // unclosed brace
                if (text[i] == '}') {
                    if (i + 1 < text.size() && text[i + 1] == '}') {
                        value += '}';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < text.size() && IsBlank(text[i]))
                ++i;
            if (i < text.size() && text[i] != ';')
                return false;
            at = i + 1;
        } else {
            size_t end = text.find(';', valueAt);
            if (end == std::string::npos)
                end = text.size();
            value = TrimBlanks(text.substr(valueAt, end - valueAt));
            at = end + 1;
        }
        attributes.emplace_back(keyword, value);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string login = input.substr(0, split);
    std::string password = split == std::string::npos ? "" : input.substr(split + 1);
    password = password.substr(0, password.find('\0'));

    const CString connect = CString("DSN=tavro;UID=") + ConnectionStringValue(login.c_str()) +
                            ";PWD=" + ConnectionStringValue(password.c_str());

    Attributes attributes;
    const bool parsed = ParseConnectionString(connect.str(), attributes);
    if (!parsed || attributes.size() != 3 || attributes[0] != std::make_pair(std::string("DSN"), std::string("tavro")) ||
        attributes[1] != std::make_pair(std::string("UID"), login) ||
        attributes[2] != std::make_pair(std::string("PWD"), password)) {
        std::fprintf(stderr, "connection string: [%s]\n", connect.str().c_str());
        for (const auto& attribute : attributes)
            std::fprintf(stderr, "  [%s] = [%s]\n", attribute.first.c_str(), attribute.second.c_str());
        FUZZ_CHECK(!"login and password must stay the values of UID and PWD");
    }
    return 0;
}
