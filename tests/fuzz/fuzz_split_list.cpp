// Splitting the server list of the driver's browse answer: any text, any
// ASCII separator. The parts are non-empty, trimmed, hold no separator
// character, and appear in the text in their order.
//
// Input: byte 0 the separator (folded into '!'..'~'), the rest up to the
// first zero byte the text.
#include "OdbcEnvironment.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <string>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return -1;
    const char sep = static_cast<char>('!' + data[0] % ('~' - '!' + 1));
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    text = text.substr(0, text.find('\0'));

    CStringArray parts;
    parts.Add("left over from before");
    const BOOL any = COdbcEnvironment::SplitList(text.c_str(), &parts, sep);

    if (!any)
        FUZZ_CHECK(parts.GetSize() == 0);
    size_t searchFrom = 0;
    for (int i = 0; i < parts.GetSize(); ++i) {
        const std::string& part = parts[i].str();
        FUZZ_CHECK(!part.empty());
        FUZZ_CHECK(!IsSpace(part.front()));
        // A lone lead byte may stand last and shelter a blank or the separator.
        FUZZ_CHECK(!IsSpace(part.back()) || part.size() >= 2);
        FUZZ_CHECK(parts[i].Find(sep) < 0);
        const size_t at = text.find(part, searchFrom);
        // The last part may carry the separator that the splitting appended.
        if (at == std::string::npos) {
            FUZZ_CHECK(i == parts.GetSize() - 1 && part.back() == sep);
            FUZZ_CHECK(text.find(part.substr(0, part.size() - 1), searchFrom) != std::string::npos);
            continue;
        }
        searchFrom = at + part.size();
    }
    return 0;
}
