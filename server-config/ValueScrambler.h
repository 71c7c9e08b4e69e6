// Scrambled blocks for the connection settings kept in the registry.
//
// A text of L bytes (0 <= L <= n/2) is stored in a block of n bytes
// (16 <= n <= 256; the wizard uses 128) so that it cannot be read as plain text:
//
//   byte 0      step S         XOR kScrambleStepMask
//   byte 1      key position P XOR kScramblePositionMask
//   byte 2      text length L  XOR kScrambleLengthMask
//   bytes 3..   random filler, over which the key byte K = P XOR T[0] is put at
//               index P and the text bytes T[1]..T[L-1], each XOR K, are spread
//               over the body in rows of stride S (see ValueScrambler.cpp).
//
// The masks below are part of the stored format: blocks written with other
// values do not load. Never change them.
//
// Pure logic: no window, no registry; builds natively as well as for Windows.
#ifndef SERVER_CONFIG_VALUESCRAMBLER_H
#define SERVER_CONFIG_VALUESCRAMBLER_H

#include "afxstr.h"

const unsigned char kScrambleStepMask = 0x5A;
const unsigned char kScramblePositionMask = 0xA7;
const unsigned char kScrambleLengthMask = 0x3C;

// The byte that XorCopy applies to every character.
const unsigned char kXorCopyConstant = 0x6D;

const int kMinScrambleBlockSize = 16;
const int kMaxScrambleBlockSize = 256;

// Turns the zero-terminated text at the start of pBuffer (nSize bytes) into a
// block, in place. Draws nSize - 1 numbers from the C runtime's rand().
// Returns 0 on success; 1 when nSize is outside 16..256; 2 when the text is
// longer than nSize/2 bytes (also when no terminating zero lies within the
// first nSize/2 + 1 bytes). On 1 and 2 the buffer is unchanged and no number
// is drawn, so on 2 it still holds the plain text: do not store it.
int ScrambleValue(char* pBuffer, int nSize);

// Turns the block in pBuffer (nSize bytes) back into its zero-terminated text,
// in place. Returns 0 on success; 1 when nSize is outside 16..256 or the step
// is outside 3..nSize/5; 2 when the length is above nSize/2; 3 when the key
// position is outside 4..nSize-2. The checks run in that order; on 1, 2 and 3
// the buffer is unchanged. The block has no checksum: a damaged body under a
// sound header yields a wrong text.
int UnscrambleValue(char* pBuffer, int nSize);

// A copy of strText with every byte XOR kXorCopyConstant (a byte equal to the
// constant becomes a zero byte inside the string). Applying it twice gives
// back the original.
CString XorCopy(CString strText);

class CValueScrambler
{
public:
    virtual ~CValueScrambler();
};

#endif
