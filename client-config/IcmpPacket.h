// The ICMP echo packet of the diagnosis: building a request and reading what
// the raw socket received. Pure logic without windows or sockets, so that it
// also compiles natively (fuzzing).
//
// Request layout (multi-byte fields in the machine's little-endian order; a
// reply carries identifier, sequence and time stamp back unchanged):
//   0 type (8)  1 code (0)  2-3 checksum  4-5 identifier  6-7 sequence
//   8-11 time stamp (tick count)  12.. data bytes 0x45
#ifndef PELLMAR_ICMPPACKET_H
#define PELLMAR_ICMPPACKET_H

#include <cstddef>
#include <cstdint>

const int kIcmpEchoSize = 44;           // bytes of one request
const int kIcmpBufferSize = 1024;       // request and receive buffers
const int kIcmpLineSize = 256;          // one posted line, with its NUL

const int kIcmpChecksumOffset = 2;
const int kIcmpIdOffset = 4;
const int kIcmpSequenceOffset = 6;
const int kIcmpTimeStampOffset = 8;
const int kIcmpDataOffset = 12;
const unsigned char kIcmpEchoRequest = 8;
const unsigned char kIcmpEchoReply = 0;
const unsigned char kIcmpDataByte = 0x45;

// Internet checksum (RFC 1071) of length bytes read as 16-bit little-endian
// words; an odd last byte counts as that byte followed by a zero byte.
unsigned short IcmpChecksum(const unsigned short* data, int length);

// Writes the echo request's fixed fields: type 8, code 0, checksum 0, the
// identifier, sequence 0 and bytes 12..size-1 set to 0x45. The time stamp
// bytes are left as they are.
void FillIcmpEchoWithId(char* buffer, int size, uint16_t identifier);

// Writes a 16- or 32-bit field in little-endian order; reads one back.
void PutIcmpWord(char* buffer, int offset, uint16_t value);
void PutIcmpLong(char* buffer, int offset, uint32_t value);

// Reads a received packet (IPv4 header, then the ICMP message) of n bytes and
// formats the one line that the probe reports for it into line (lineSize
// bytes, kIcmpLineSize in the probe). Returns 0 when it is an echo reply
// carrying ownId, else 1. nowTick is the tick count at arrival; senderText the
// sender's dotted address.
int DecodeIcmpPacket(const unsigned char* bytes, int n, const char* senderText, uint16_t ownId,
                     uint32_t nowTick, char* line, size_t lineSize);

#endif
