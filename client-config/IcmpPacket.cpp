#include "IcmpPacket.h"

#include <cstdio>
#include <cstring>

namespace {

uint16_t GetWord(const unsigned char* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t GetLong(const unsigned char* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

} // namespace

unsigned short IcmpChecksum(const unsigned short* data, int length)
{
    // Read byte by byte: the buffer is a char array, and the words are little-endian.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    uint32_t sum = 0;
    int i = 0;
    for (; i + 1 < length; i += 2)
        sum += GetWord(p + i);
    if (length > 0 && (length & 1))
        sum += p[length - 1];
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return static_cast<unsigned short>(~sum & 0xFFFF);
}

void PutIcmpWord(char* buffer, int offset, uint16_t value)
{
    buffer[offset] = static_cast<char>(value & 0xFF);
    buffer[offset + 1] = static_cast<char>(value >> 8);
}

void PutIcmpLong(char* buffer, int offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        buffer[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void FillIcmpEchoWithId(char* buffer, int size, uint16_t identifier)
{
    buffer[0] = static_cast<char>(kIcmpEchoRequest);
    buffer[1] = 0;
    PutIcmpWord(buffer, kIcmpChecksumOffset, 0);
    PutIcmpWord(buffer, kIcmpIdOffset, identifier);
    PutIcmpWord(buffer, kIcmpSequenceOffset, 0);
    if (size > kIcmpDataOffset)
        std::memset(buffer + kIcmpDataOffset, kIcmpDataByte, size - kIcmpDataOffset);
}

int DecodeIcmpPacket(const unsigned char* bytes, int n, const char* senderText, uint16_t ownId,
                     uint32_t nowTick, char* line, size_t lineSize)
{
    // An empty read carries no header length to look at.
    int headerLength = n > 0 ? (bytes[0] & 0x0F) * 4 : 0;
    if (n <= 0 || n < headerLength + 8) {
        snprintf(line, lineSize, "接收数据太少: %s\r\n", senderText);
        return 1;
    }
    const unsigned char* icmp = bytes + headerLength;
    if (icmp[0] != kIcmpEchoReply) {
        snprintf(line, lineSize, "收到无应答类型：%d \r\n", icmp[0]);
        return 1;
    }
    if (GetWord(icmp + kIcmpIdOffset) != ownId) {
        snprintf(line, lineSize, "收到其它数据包\r\n");
        return 1;
    }
    unsigned int sequence = GetWord(icmp + kIcmpSequenceOffset);
    // A reply cut before the end of its time stamp has no send time to measure
    // from: it counts as a reply with an elapsed time of 0 rather than one
    // computed from bytes that did not arrive.
    uint32_t elapsed = 0;
    if (n >= headerLength + kIcmpTimeStampOffset + 4)
        elapsed = nowTick - GetLong(icmp + kIcmpTimeStampOffset);
    snprintf(line, lineSize, "来自 %s: %d 字节 ICMP_序号=%d，用时：%u毫秒\r\n", senderText, n, sequence,
             static_cast<unsigned int>(elapsed));
    return 0;
}
