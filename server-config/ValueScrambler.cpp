#include "ValueScrambler.h"

#include <cstdlib>
#include <cstring>

namespace
{

const int kHeaderSize = 3;
const int kMinStep = 3;
const int kMinKeyPosition = 4;
// A position draw below kMinKeyPosition would land in the header or on
// byte 3; it is replaced by this fixed position instead.
const int kFallbackKeyPosition = 13;

// The body indices that carry T[1], T[2], ... in this order: rows of stride
// nStep starting at 3, 4, ..., 3 + nStep - 1, each running up to nSize - 4.
// Index nSize - 3 and above stay free, so inserting the key byte (which moves
// everything from P up by one) never pushes a text byte out of the block.
// Returns how many indices were written (at most nMaxCount).
int TextPositions(int nStep, int nSize, int nMaxCount, int* pPositions)
{
    int nCount = 0;
    for (int nRow = 0; nRow < nStep && nCount < nMaxCount; ++nRow)
    {
        for (int nIndex = kHeaderSize + nRow; nIndex <= nSize - 4 && nCount < nMaxCount;
             nIndex += nStep)
            pPositions[nCount++] = nIndex;
    }
    return nCount;
}

bool IsValidBlockSize(int nSize)
{
    return nSize >= kMinScrambleBlockSize && nSize <= kMaxScrambleBlockSize;
}

} // namespace

int ScrambleValue(char* pBuffer, int nSize)
{
    if (!IsValidBlockSize(nSize))
        return 1;

    // Look for the terminator no further than one byte past the longest text
    // that fits, so an unterminated buffer is never read beyond its end.
    const int nMaxLength = nSize / 2;
    const void* pTerminator = std::memchr(pBuffer, 0, nMaxLength + 1);
    if (pTerminator == nullptr)
        return 2;
    const int nLength = static_cast<int>(static_cast<const char*>(pTerminator) - pBuffer);

    // The buffer is overwritten from here on. T[0] and T[1] of an empty text
    // count as zero, hence the zero-filled copy.
    unsigned char text[kMaxScrambleBlockSize / 2 + 2] = {};
    std::memcpy(text, pBuffer, nLength);

    unsigned char* pBlock = reinterpret_cast<unsigned char*>(pBuffer);

    // The draws, in this order: step, key position, then one filler byte per
    // body index from 3 upwards.
    int nStep = std::rand() % (nSize / 5);
    if (nStep < kMinStep)
        nStep = kMinStep;
    int nKeyPosition = std::rand() % (nSize - 2);
    if (nKeyPosition < kMinKeyPosition)
        nKeyPosition = kFallbackKeyPosition;
    for (int i = kHeaderSize; i < nSize; ++i)
        pBlock[i] = static_cast<unsigned char>(std::rand() % 256);

    pBlock[0] = static_cast<unsigned char>(nStep ^ kScrambleStepMask);
    pBlock[1] = static_cast<unsigned char>(nKeyPosition ^ kScramblePositionMask);
    pBlock[2] = static_cast<unsigned char>(nLength ^ kScrambleLengthMask);

    const unsigned char key = static_cast<unsigned char>(nKeyPosition ^ text[0]);

    if (nLength == 1)
    {
        pBlock[nKeyPosition] = key;
    }
    else if (nLength == 0 || nLength == 2)
    {
        pBlock[kHeaderSize] = static_cast<unsigned char>(text[1] ^ key);
        pBlock[nKeyPosition] = key;
    }
    else
    {
        int positions[kMaxScrambleBlockSize];
        TextPositions(nStep, nSize, nLength - 1, positions);
        for (int j = 1; j < nLength; ++j)
            pBlock[positions[j - 1]] = static_cast<unsigned char>(text[j] ^ key);

        // Insert the key byte at P; the last byte of the block (filler) drops out.
        std::memmove(pBlock + nKeyPosition + 1, pBlock + nKeyPosition,
                     nSize - 1 - nKeyPosition);
        pBlock[nKeyPosition] = key;
    }
    return 0;
}

int UnscrambleValue(char* pBuffer, int nSize)
{
    if (!IsValidBlockSize(nSize))
        return 1;

    unsigned char* pBlock = reinterpret_cast<unsigned char*>(pBuffer);
    const int nStep = pBlock[0] ^ kScrambleStepMask;
    const int nKeyPosition = pBlock[1] ^ kScramblePositionMask;
    const int nLength = pBlock[2] ^ kScrambleLengthMask;

    if (nStep > nSize / 5 || nStep < kMinStep)
        return 1;
    if (nLength > nSize / 2)
        return 2;
    if (nKeyPosition < kMinKeyPosition || nKeyPosition > nSize - 2)
        return 3;

    const unsigned char key = pBlock[nKeyPosition];
    const unsigned char first = static_cast<unsigned char>(nKeyPosition ^ key);

    if (nLength == 1)
    {
        // The text is one byte: terminate it in place. The rest of the block
        // lies behind the terminator and is left as it is.
        pBlock[0] = first;
        pBlock[1] = 0;
        return 0;
    }

    unsigned char text[kMaxScrambleBlockSize / 2 + 2] = {};
    int nTextBytes;
    text[0] = first;
    if (nLength == 0 || nLength == 2)
    {
        text[1] = static_cast<unsigned char>(pBlock[kHeaderSize] ^ key);
        nTextBytes = 2;
    }
    else
    {
        // Take the key byte out again; byte n-1 keeps its old value.
        std::memmove(pBlock + nKeyPosition, pBlock + nKeyPosition + 1,
                     nSize - 1 - nKeyPosition);
        int positions[kMaxScrambleBlockSize];
        TextPositions(nStep, nSize, nLength - 1, positions);
        for (int j = 1; j < nLength; ++j)
            text[j] = static_cast<unsigned char>(pBlock[positions[j - 1]] ^ key);
        nTextBytes = nLength;
    }

    // The text ends at its first zero byte (an empty text has T[0] = 0).
    std::memset(pBlock, 0, nSize);
    for (int i = 0; i < nTextBytes && text[i] != 0; ++i)
        pBlock[i] = text[i];
    return 0;
}

CString XorCopy(CString strText)
{
    for (int i = 0; i < strText.GetLength(); ++i)
        strText.SetAt(i, static_cast<char>(strText.GetAt(i) ^ kXorCopyConstant));
    return strText;
}

CValueScrambler::~CValueScrambler()
{
}
