// Tests of the scrambled registry blocks (ScrambleValue / UnscrambleValue) and
// of XorCopy. Every buffer is exactly n bytes long, so a read or write past the
// block shows up under a sanitizer.
#include "ValueScrambler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

typedef std::vector<char> Buffer;

// A buffer of n bytes holding text and its terminator, zeros behind.
Buffer TextBuffer(const std::string& text, int n)
{
    Buffer buffer(n, 0);
    std::copy(text.begin(), text.end(), buffer.begin());
    return buffer;
}

std::string TextAtStart(const Buffer& buffer)
{
    return std::string(buffer.begin(), std::find(buffer.begin(), buffer.end(), '\0'));
}

// A text of nLength non-zero bytes that runs through the whole byte range,
// double-byte lead and trail bytes included.
std::string VariedText(int nLength, int nSalt)
{
    std::string text;
    for (int i = 0; i < nLength; ++i)
        text += static_cast<char>(1 + (i * 37 + nSalt * 11) % 255);
    return text;
}

struct BlockHeader
{
    int nStep;
    int nKeyPosition;
    int nLength;
};

BlockHeader DecodeHeader(const Buffer& block)
{
    BlockHeader header;
    header.nStep = static_cast<unsigned char>(block[0]) ^ kScrambleStepMask;
    header.nKeyPosition = static_cast<unsigned char>(block[1]) ^ kScramblePositionMask;
    header.nLength = static_cast<unsigned char>(block[2]) ^ kScrambleLengthMask;
    return header;
}

// Scrambles text in an n-byte buffer, checks the header, unscrambles and
// returns what came back.
std::string RoundTrip(const std::string& text, int n)
{
    Buffer buffer = TextBuffer(text, n);
    EXPECT_EQ(0, ScrambleValue(buffer.data(), n));
    const BlockHeader header = DecodeHeader(buffer);
    EXPECT_GE(header.nStep, 3);
    EXPECT_LE(header.nStep, std::max(3, n / 5 - 1));  // n = 16 always gets 3
    EXPECT_GE(header.nKeyPosition, 4);
    EXPECT_LE(header.nKeyPosition, n - 3);
    EXPECT_EQ(static_cast<int>(text.size()), header.nLength);
    EXPECT_EQ(0, UnscrambleValue(buffer.data(), n));
    // A one-byte text is only terminated in place; any other text is followed
    // by zeros to the end of the block.
    if (text.size() == 1)
    {
        EXPECT_EQ('\0', buffer[1]);
    }
    else
    {
        EXPECT_EQ(std::string(n - text.size(), '\0'),
                  std::string(buffer.begin() + text.size(), buffer.end()));
    }
    return TextAtStart(buffer);
}

// The block ScrambleValue must make for text after srand(seed), worked out
// independently of it from the same rand() draws: the text positions by
// sorting the body indices, the key byte by inserting into a vector.
Buffer ReferenceBlock(const std::string& text, int n, unsigned seed)
{
    std::srand(seed);
    const int nLength = static_cast<int>(text.size());
    unsigned char t0 = nLength > 0 ? text[0] : 0;
    unsigned char t1 = nLength > 1 ? text[1] : 0;

    int nStep = std::rand() % (n / 5);
    nStep = std::max(nStep, 3);
    int nKeyPosition = std::rand() % (n - 2);
    if (nKeyPosition < 4)
        nKeyPosition = 13;
    std::vector<unsigned char> block(3);
    for (int i = 3; i < n; ++i)
        block.push_back(static_cast<unsigned char>(std::rand() % 256));
    block[0] = static_cast<unsigned char>(nStep ^ kScrambleStepMask);
    block[1] = static_cast<unsigned char>(nKeyPosition ^ kScramblePositionMask);
    block[2] = static_cast<unsigned char>(nLength ^ kScrambleLengthMask);
    const unsigned char key = static_cast<unsigned char>(nKeyPosition ^ t0);

    if (nLength == 1)
    {
        block[nKeyPosition] = key;
    }
    else if (nLength == 0 || nLength == 2)
    {
        block[3] = t1 ^ key;
        block[nKeyPosition] = key;
    }
    else
    {
        std::vector<int> order;
        for (int i = 3; i <= n - 4; ++i)
            order.push_back(i);
        std::stable_sort(order.begin(), order.end(), [nStep](int a, int b) {
            return (a - 3) % nStep < (b - 3) % nStep;
        });
        for (int j = 1; j < nLength; ++j)
            block[order[j - 1]] = static_cast<unsigned char>(text[j]) ^ key;
        block.insert(block.begin() + nKeyPosition, key);
        block.pop_back();
    }
    return Buffer(block.begin(), block.end());
}

// A seed after which the second rand() draw modulo nModulus is nDraw, so that
// ScrambleValue picks a chosen key position. Searched on the running C
// runtime, whose rand differs between platforms.
unsigned SeedForSecondDraw(int nModulus, int nDraw)
{
    for (unsigned seed = 1; seed < 10000000; ++seed)
    {
        std::srand(seed);
        std::rand();
        if (std::rand() % nModulus == nDraw)
            return seed;
    }
    ADD_FAILURE() << "no seed gives " << nDraw << " modulo " << nModulus;
    return 1;
}

// ---------------------------------------------------------------------------
// Round trips over every text length, for each block size the tests care about.

class ScrambleRoundTripTest : public ::testing::TestWithParam<int>
{
};

TEST_P(ScrambleRoundTripTest, EveryLengthUpToHalfTheBlockComesBack)
{
    const int n = GetParam();
    for (int nLength = 0; nLength <= n / 2; ++nLength)
    {
        // Several seeds per length, so steps and key positions vary.
        for (unsigned seed = 1; seed <= 5; ++seed)
        {
            std::srand(seed * 7919u + static_cast<unsigned>(nLength));
            const std::string text = VariedText(nLength, static_cast<int>(seed));
            EXPECT_EQ(text, RoundTrip(text, n)) << "n=" << n << " length=" << nLength
                                                << " seed=" << seed;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, ScrambleRoundTripTest, ::testing::Values(16, 128, 256));

TEST(ScrambleValueTest, DoubleByteTextsComeBackUnchanged)
{
    const char* const texts[] = {
        "\xBF\xEC\xB5\xDD",                         // two GBK characters
        "sa\xD6\xD0\xCE\xC4",                       // ASCII, then GBK
        "\x80\x81\xFE\xFF",                         // the extremes of the high range
        "\xFF",                                     // one high byte (one-byte form)
        "\xB2\xE2",                                 // one GBK character (two-byte form)
        "\xB2\xE2\xCA\xD4\xB2\xE2\xCA\xD4\xB2\xE2", // repeated characters
    };
    std::srand(42);
    for (const char* text : texts)
        EXPECT_EQ(std::string(text), RoundTrip(text, 128));
}

// ---------------------------------------------------------------------------
// Key positions at the edges of what ScrambleValue makes.

struct KeyPositionCase
{
    int n;
    int nSecondDraw;   // rand() % (n - 2) of the second draw
    int nKeyPosition;  // the position that must end up in the block
};

class KeyPositionTest : public ::testing::TestWithParam<KeyPositionCase>
{
};

TEST_P(KeyPositionTest, BlockWithEdgePositionUnscrambles)
{
    const KeyPositionCase& c = GetParam();
    const unsigned seed = SeedForSecondDraw(c.n - 2, c.nSecondDraw);
    // Short forms and the longest text, which fills the body up to index n - 4.
    const int lengths[] = {0, 1, 2, 3, c.n / 2};
    for (int nLength : lengths)
    {
        const std::string text = VariedText(nLength, c.n);
        Buffer buffer = TextBuffer(text, c.n);
        std::srand(seed);
        ASSERT_EQ(0, ScrambleValue(buffer.data(), c.n));
        EXPECT_EQ(c.nKeyPosition, DecodeHeader(buffer).nKeyPosition);
        ASSERT_EQ(0, UnscrambleValue(buffer.data(), c.n));
        EXPECT_EQ(text, TextAtStart(buffer)) << "n=" << c.n << " length=" << nLength;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Edges, KeyPositionTest,
    ::testing::Values(KeyPositionCase{16, 4, 4}, KeyPositionCase{16, 13, 13},
                      KeyPositionCase{128, 4, 4}, KeyPositionCase{128, 125, 125},
                      KeyPositionCase{128, 2, 13},  // draws 0..3 give 13
                      KeyPositionCase{256, 4, 4}, KeyPositionCase{256, 253, 253}));

// ---------------------------------------------------------------------------
// Refusals: the buffer stays as it was.

TEST(ScrambleValueTest, BlockSizeOutsideRangeGivesOneFromBoth)
{
    const int sizes[] = {15, 257, 0, -1};
    for (int n : sizes)
    {
        // The buffer is allocated large enough for 257 bytes; only n changes.
        const Buffer original = TextBuffer("sa", 257);
        Buffer buffer = original;
        EXPECT_EQ(1, ScrambleValue(buffer.data(), n)) << n;
        EXPECT_EQ(original, buffer);
        EXPECT_EQ(1, UnscrambleValue(buffer.data(), n)) << n;
        EXPECT_EQ(original, buffer);
    }
}

TEST(ScrambleValueTest, TextLongerThanHalfTheBlockGivesTwoAndStaysPlain)
{
    struct
    {
        int n;
        std::string text;
    } const cases[] = {
        {128, std::string(65, 'p')},
        {16, std::string(9, 'p')},
        {256, std::string(129, '\xB0')},
    };
    for (const auto& c : cases)
    {
        const Buffer original = TextBuffer(c.text, c.n);
        Buffer buffer = original;
        EXPECT_EQ(2, ScrambleValue(buffer.data(), c.n)) << c.n;
        EXPECT_EQ(original, buffer);
    }
}

TEST(ScrambleValueTest, UnterminatedBufferGivesTwoWithoutReadingPastIt)
{
    const int sizes[] = {16, 128, 256};
    for (int n : sizes)
    {
        const Buffer original(n, 'x');
        Buffer buffer = original;
        EXPECT_EQ(2, ScrambleValue(buffer.data(), n)) << n;
        EXPECT_EQ(original, buffer);
    }
}

TEST(ScrambleValueTest, RefusalDrawsNothingAndSuccessDrawsNMinusOne)
{
    const unsigned seed = 2024;
    std::srand(seed);
    std::vector<int> draws;
    for (int i = 0; i < 128; ++i)
        draws.push_back(std::rand());

    Buffer tooLong = TextBuffer(std::string(65, 'p'), 128);
    std::srand(seed);
    ASSERT_EQ(2, ScrambleValue(tooLong.data(), 128));
    ASSERT_EQ(1, ScrambleValue(tooLong.data(), 257));
    EXPECT_EQ(draws[0], std::rand());

    Buffer buffer = TextBuffer("sa", 128);
    std::srand(seed);
    ASSERT_EQ(0, ScrambleValue(buffer.data(), 128));
    EXPECT_EQ(draws[127], std::rand());
}

// A header byte altered to a given decoded value, on top of a sound block.
struct HeaderAlteration
{
    const char* what;
    int nStep;         // -1: keep
    int nLength;       // -1: keep
    int nKeyPosition;  // -1: keep
    int nExpected;
};

class HeaderAlterationTest : public ::testing::TestWithParam<HeaderAlteration>
{
};

TEST_P(HeaderAlterationTest, FirstFailingCheckDecidesTheResult)
{
    const HeaderAlteration& c = GetParam();
    const int n = 128;
    Buffer block = TextBuffer("Tavro#\xBF\xEC\xB5\xDD", n);
    std::srand(7);
    ASSERT_EQ(0, ScrambleValue(block.data(), n));
    if (c.nStep >= 0)
        block[0] = static_cast<char>(c.nStep ^ kScrambleStepMask);
    if (c.nKeyPosition >= 0)
        block[1] = static_cast<char>(c.nKeyPosition ^ kScramblePositionMask);
    if (c.nLength >= 0)
        block[2] = static_cast<char>(c.nLength ^ kScrambleLengthMask);

    const Buffer altered = block;
    EXPECT_EQ(c.nExpected, UnscrambleValue(block.data(), n));
    if (c.nExpected != 0)
    {
        EXPECT_EQ(altered, block);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Block128, HeaderAlterationTest,
    ::testing::Values(
        HeaderAlteration{"step 2", 2, -1, -1, 1},
        HeaderAlteration{"step 26", 26, -1, -1, 1},
        HeaderAlteration{"step 255", 255, -1, -1, 1},
        HeaderAlteration{"length 65", -1, 65, -1, 2},
        HeaderAlteration{"length 255", -1, 255, -1, 2},
        HeaderAlteration{"position 3", -1, -1, 3, 3},
        HeaderAlteration{"position 127", -1, -1, 127, 3},
        HeaderAlteration{"position 0", -1, -1, 0, 3},
        HeaderAlteration{"step and length", 0, 200, -1, 1},
        HeaderAlteration{"step, length and position", 99, 99, 0, 1},
        HeaderAlteration{"length and position", -1, 65, 200, 2},
        // Within the ranges the reader accepts: not noticed.
        HeaderAlteration{"step 25", 25, -1, -1, 0},
        HeaderAlteration{"position 126", -1, -1, 126, 0},
        HeaderAlteration{"length 64", -1, 64, -1, 0}),
    [](const ::testing::TestParamInfo<HeaderAlteration>& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return name;
    });

// ---------------------------------------------------------------------------
// Fresh blocks, fixed seeds and the stored format.

TEST(ScrambleValueTest, SameTextTwiceGivesDifferentBlocksThatBothComeBack)
{
    const std::string text = "sa";
    std::srand(1234);
    Buffer first = TextBuffer(text, 128);
    Buffer second = first;
    ASSERT_EQ(0, ScrambleValue(first.data(), 128));
    ASSERT_EQ(0, ScrambleValue(second.data(), 128));
    EXPECT_NE(first, second);
    ASSERT_EQ(0, UnscrambleValue(first.data(), 128));
    ASSERT_EQ(0, UnscrambleValue(second.data(), 128));
    EXPECT_EQ(text, TextAtStart(first));
    EXPECT_EQ(text, TextAtStart(second));
}

struct SeededCase
{
    unsigned seed;
    int n;
    std::string text;
};

TEST(ScrambleValueTest, FixedSeedGivesTheBlockOfItsDraws)
{
    const SeededCase cases[] = {
        {1, 128, ""},
        {1, 128, "s"},
        {1, 128, "sa"},
        {20240601, 128, "Tavro#\xBF\xEC\xB5\xDD" "2024"},
        {99, 16, "abcdefgh"},
        {5, 256, VariedText(128, 3)},
    };
    for (const SeededCase& c : cases)
    {
        const Buffer expected = ReferenceBlock(c.text, c.n, c.seed);
        for (int run = 0; run < 2; ++run)
        {
            Buffer buffer = TextBuffer(c.text, c.n);
            std::srand(c.seed);
            ASSERT_EQ(0, ScrambleValue(buffer.data(), c.n));
            EXPECT_EQ(expected, buffer) << "seed " << c.seed << " text length "
                                        << c.text.size() << " run " << run;
        }
    }
}

// Blocks as stored in the registry by the product (msvcrt's rand, n = 128).
// They pin the stored format: they must keep loading on every platform.
struct StoredBlock
{
    unsigned seed;
    std::string text;
    unsigned char bytes[128];
};

const StoredBlock kStoredBlocks[] = {
    {1,
     "sa",
     {0x4A, 0xE0, 0x3E, 0x55, 0x84, 0xE1, 0x6C, 0xD6, 0xAE, 0x52, 0x90, 0x49, 0xF1, 0xF1, 0xBB, 0xE9,
      0xEB, 0xB3, 0xA6, 0xDB, 0x3C, 0x87, 0x0C, 0x3E, 0x99, 0x24, 0x5E, 0x0D, 0x1C, 0x06, 0xB7, 0x47,
      0xDE, 0xB3, 0x12, 0x4D, 0xC8, 0x43, 0xBB, 0x8B, 0xA6, 0x1F, 0x03, 0x5A, 0x7D, 0x09, 0x38, 0x25,
      0x1F, 0x5D, 0xD4, 0xCB, 0xFC, 0x96, 0xF5, 0x45, 0x3B, 0x13, 0x0D, 0x89, 0x0A, 0x1C, 0xDB, 0xAE,
      0x32, 0x20, 0x9A, 0x50, 0xEE, 0x40, 0x78, 0x34, 0xFD, 0x12, 0x49, 0x32, 0xF6, 0x9E, 0x7D, 0x49,
      0xDC, 0xAD, 0x4F, 0x14, 0xF2, 0x44, 0x40, 0x66, 0xD0, 0x6B, 0xC4, 0x30, 0xB7, 0x32, 0x3B, 0xA1,
      0x22, 0xF6, 0x22, 0x91, 0x9D, 0xE1, 0x8B, 0x1F, 0xDA, 0xB0, 0xCA, 0x99, 0x02, 0xB9, 0x72, 0x9D,
      0x49, 0x2C, 0x80, 0x7E, 0xC5, 0x99, 0xD5, 0xE9, 0x80, 0xB2, 0xEA, 0xC9, 0xCC, 0x53, 0xBF, 0x67}},
    {20240601,
     "Tavro#\xBF\xEC\xB5\xDD" "2024",
     {0x48, 0xBC, 0x32, 0x2E, 0xFA, 0x84, 0x54, 0x26, 0x1E, 0x5E, 0xD4, 0xC6, 0x22, 0xE8, 0xB4, 0xE6,
      0xC1, 0x49, 0x18, 0x6A, 0x63, 0x39, 0x92, 0x65, 0xDC, 0xB1, 0x37, 0x4F, 0x82, 0x3D, 0xA6, 0x4D,
      0xA3, 0xF0, 0x90, 0xC8, 0xC7, 0x04, 0x10, 0x57, 0x3D, 0x7D, 0x11, 0xC7, 0xC7, 0x90, 0x4D, 0x79,
      0xB8, 0xE5, 0x13, 0x14, 0x61, 0xBE, 0x48, 0x77, 0x72, 0x1F, 0x20, 0x7F, 0x4C, 0xEF, 0x5F, 0xB5,
      0xAE, 0x06, 0xA4, 0x88, 0x91, 0x87, 0xE4, 0xBD, 0x50, 0x70, 0xF6, 0x63, 0x6C, 0x7D, 0x9E, 0xBD,
      0x4F, 0xF8, 0x53, 0xF3, 0xEF, 0x94, 0x45, 0x06, 0x36, 0x7C, 0x9E, 0x09, 0x3F, 0x66, 0xF0, 0x7B,
      0xA3, 0x9F, 0x70, 0x60, 0x56, 0x5A, 0x0A, 0x70, 0xCB, 0x48, 0x96, 0x11, 0x5F, 0x68, 0xE1, 0x67,
      0xA3, 0x21, 0x8E, 0x1C, 0xDC, 0x8E, 0x16, 0x56, 0xFA, 0x19, 0x0E, 0xE6, 0x23, 0x4B, 0xA9, 0xC3}},
};

TEST(ScrambleValueTest, StoredBlocksLoadOnEveryPlatform)
{
    for (const StoredBlock& stored : kStoredBlocks)
    {
        Buffer buffer(stored.bytes, stored.bytes + 128);
        ASSERT_EQ(0, UnscrambleValue(buffer.data(), 128));
        EXPECT_EQ(stored.text, TextAtStart(buffer));
    }
}

#ifdef _WIN32
// msvcrt's rand is the generator of the product: with its seed, ScrambleValue
// must write exactly the stored block.
TEST(ScrambleValueTest, FixedSeedGivesTheStoredBlockWithMsvcrtRand)
{
    for (const StoredBlock& stored : kStoredBlocks)
    {
        Buffer buffer = TextBuffer(stored.text, 128);
        std::srand(stored.seed);
        ASSERT_EQ(0, ScrambleValue(buffer.data(), 128));
        EXPECT_EQ(Buffer(stored.bytes, stored.bytes + 128), buffer);
    }
}
#endif

// ---------------------------------------------------------------------------
// XorCopy

TEST(XorCopyTest, TwiceGivesTheTextAgain)
{
    const std::string texts[] = {
        "",
        "sa",
        "\xBF\xEC\xB5\xDD\x80\xFF",
        std::string("m\x6Dm", 3),  // the constant itself turns into zero bytes
        std::string("a\0b", 3),
    };
    for (const std::string& text : texts)
    {
        const CString original(text.data(), static_cast<int>(text.size()));
        const CString once = XorCopy(original);
        ASSERT_EQ(original.GetLength(), once.GetLength());
        for (int i = 0; i < once.GetLength(); ++i)
            EXPECT_EQ(static_cast<unsigned char>(original[i]) ^ kXorCopyConstant,
                      static_cast<unsigned char>(once[i]));
        EXPECT_EQ(text, XorCopy(once).str());
        EXPECT_EQ(text, original.str()) << "the argument is a copy";
    }
}

} // namespace
