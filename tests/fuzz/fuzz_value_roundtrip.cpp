// Scramble, then unscramble, any text in a block of any valid size: a text
// that fits (at most half the block) must come back byte for byte; a longer
// one, or a buffer with no terminator at all, is refused with 2 and the
// buffer keeps the plain text.
//
// Input: byte 0 picks the block size (16..256), bytes 1..4 seed rand() (the
// scrambler's filler and layout draws), the rest up to the first zero byte is
// the text.
#include "ValueScrambler.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return -1;
    const int nSize = kMinScrambleBlockSize +
                      data[0] % (kMaxScrambleBlockSize - kMinScrambleBlockSize + 1);
    unsigned int seed = 0;
    std::memcpy(&seed, data + 1, sizeof(seed));
    std::string text(reinterpret_cast<const char*>(data + 5), size - 5);
    text = text.substr(0, text.find('\0'));
    std::vector<char> block(nSize, 0);
    block.shrink_to_fit();
    if (text.size() >= static_cast<size_t>(nSize)) {
        // A buffer without any terminator: refused without a read past it.
        std::memcpy(block.data(), text.data(), nSize);
        FUZZ_CHECK(ScrambleValue(block.data(), nSize) == 2);
        FUZZ_CHECK(std::memcmp(block.data(), text.data(), nSize) == 0);
        return 0;
    }
    std::memcpy(block.data(), text.data(), text.size());

    std::srand(seed);
    const int nScrambled = ScrambleValue(block.data(), nSize);
    if (text.size() > static_cast<size_t>(nSize / 2)) {
        FUZZ_CHECK(nScrambled == 2);
        FUZZ_CHECK(std::string(block.data()) == text);
        return 0;
    }
    FUZZ_CHECK(nScrambled == 0);

    const int nUnscrambled = UnscrambleValue(block.data(), nSize);
    FUZZ_CHECK(nUnscrambled == 0);
    FUZZ_CHECK(std::memchr(block.data(), 0, nSize) != nullptr);
    FUZZ_CHECK(std::string(block.data()) == text);
    return 0;
}
