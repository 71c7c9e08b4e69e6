// Any block of 16 to 256 bytes, as the registry may hand it back: unscrambling
// stays inside the block, answers 0 to 3, and on success leaves a terminated
// text of at most half the block; on a refusal the block is unchanged.
#include "ValueScrambler.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < static_cast<size_t>(kMinScrambleBlockSize) ||
        size > static_cast<size_t>(kMaxScrambleBlockSize))
        return -1; // not a block: keep it out of the corpus
    const int nSize = static_cast<int>(size);

    // Exactly nSize bytes on the heap: one byte too far is an ASan report.
    std::vector<char> block(data, data + size);
    block.shrink_to_fit();
    const int nResult = UnscrambleValue(block.data(), nSize);

    FUZZ_CHECK(nResult >= 0 && nResult <= 3);
    if (nResult != 0) {
        FUZZ_CHECK(std::memcmp(block.data(), data, size) == 0);
        return 0;
    }
    const void* pTerminator = std::memchr(block.data(), 0, size);
    FUZZ_CHECK(pTerminator != nullptr);
    const int nLength = static_cast<int>(static_cast<const char*>(pTerminator) - block.data());
    FUZZ_CHECK(nLength <= nSize / 2);
    return 0;
}
