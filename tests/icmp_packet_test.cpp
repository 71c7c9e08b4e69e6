// The ICMP echo packet: checksum, request layout, and what each received
// packet reports.
#include <winsock2.h>

#include "IcmpPacket.h"
#include "NetworkProbes.h"
#include "DiagnoseLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes each byte as two upper-case hex digits, separated by single spaces. For example, { 0x3B,
// 0x9D } becomes "3B 9D", so whole buffers compare as readable strings.
std::string Hex(const unsigned char* p, int n)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < n; ++i) {
        if (i)
            s += ' ';
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
    return s;
}

TEST(IcmpChecksum, OfThreeBytesStoredLittleEndianIs3B9D)
{
    // The alignment is needed because the array is read through an unsigned short pointer. Since
    // the length passed is 3, the odd trailing byte 0x61 0x62 0x63 ends the sum and 0x99 must stay
    // out of it.
    alignas(2) unsigned char data[4] = { 0x61, 0x62, 0x63, 0x99 };   // the 4th byte is not summed
    unsigned short sum = IcmpChecksum(reinterpret_cast<const unsigned short*>(data), 3);
    // The 16-bit sum is split low byte first, as it would lie in memory on a little-endian
    // machine.
    unsigned char stored[2] = { static_cast<unsigned char>(sum & 0xFF), static_cast<unsigned char>(sum >> 8) };
    EXPECT_EQ("3B 9D", Hex(stored, 2));
}

TEST(IcmpEchoRequest, HasItsFieldsInLittleEndianOrderAndAValidChecksum)
{
    alignas(2) char buffer[kIcmpBufferSize];
    std::memset(buffer, 0, sizeof(buffer));
    // The header and payload are filled first. Sequence and time stamp follow, and the checksum
    // comes last because it covers every other byte while its own field is still zero.
    FillIcmpEchoWithId(buffer, kIcmpEchoSize, 0x1234);
    PutIcmpWord(buffer, kIcmpSequenceOffset, 1);
    PutIcmpLong(buffer, kIcmpTimeStampOffset, 0x00010203);
    PutIcmpWord(buffer, kIcmpChecksumOffset,
                IcmpChecksum(reinterpret_cast<const unsigned short*>(buffer), kIcmpEchoSize));

    const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer);
    // Expected layout: type 08, code 00, checksum 6A 97, identifier 34 12, sequence 01 00, time
    // stamp 03 02 01 00. Every multi-byte field is stored low byte first.
    EXPECT_EQ("08 00 6A 97 34 12 01 00 03 02 01 00", Hex(p, 12));
    EXPECT_EQ(std::string(32, 0x45), std::string(buffer + 12, 32));
    // The buffer was zeroed beforehand, so a zero at kIcmpEchoSize shows that the fill stopped at
    // the request's length.
    EXPECT_EQ(0, buffer[kIcmpEchoSize]) << "nothing beyond the request is written";
    // Summed with its checksum in place, a correct packet gives 0.
    EXPECT_EQ(0, IcmpChecksum(reinterpret_cast<const unsigned short*>(buffer), kIcmpEchoSize));
}

TEST(IcmpEchoRequest, CarriesTheProcessIdAndLeavesTheTimeStampAlone)
{
    char buffer[kIcmpBufferSize];
    // The 0x77 pre-fill reveals which bytes FillIcmpEcho writes. Type 8 and code 0 are written,
    // the checksum and sequence come out zero, and the identifier is the low 16 bits of the
    // process id. The time stamp bytes 8 to 11 are left alone.
    std::memset(buffer, 0x77, sizeof(buffer));
    FillIcmpEcho(buffer, kIcmpEchoSize);
    DWORD pid = ::GetCurrentProcessId();
    EXPECT_EQ(static_cast<char>(pid & 0xFF), buffer[4]);
    EXPECT_EQ(static_cast<char>((pid >> 8) & 0xFF), buffer[5]);
    EXPECT_EQ(std::string("\x08\x00\x00\x00", 4), std::string(buffer, 4));
    EXPECT_EQ(std::string(2, '\0'), std::string(buffer + 6, 2));
    EXPECT_EQ(std::string(4, 0x77), std::string(buffer + 8, 4));
}

// A received packet: an IPv4 header of headerLength bytes and an ICMP message.
struct Packet
{
    // Always kIcmpBufferSize bytes long; only the first length bytes count as received.
    std::vector<unsigned char> bytes;

    Packet(int headerLength, unsigned char type, uint16_t id, uint16_t sequence, uint32_t timeStamp, int icmpLength)
    {
        // Stale bytes of an earlier, longer packet lie beyond this one.
        bytes.assign(kIcmpBufferSize, 0xEE);
        // The first byte carries IPv4 version 4 and the header length in 32-bit words, for example
        // 24 bytes giving 0x46. The other header bytes keep 0xEE.
        bytes[0] = static_cast<unsigned char>(0x40 | (headerLength / 4));
        char* icmp = reinterpret_cast<char*>(bytes.data()) + headerLength;
        std::memset(icmp, 0, icmpLength);
        icmp[0] = static_cast<char>(type);
        // Identifier and sequence are written only when the message has room for them (at least 8
        // bytes), and the time stamp only with at least 12. A shorter message is all zeros, and
        // the 0xEE bytes follow right after it.
        if (icmpLength >= 8) {
            PutIcmpWord(icmp, kIcmpIdOffset, id);
            PutIcmpWord(icmp, kIcmpSequenceOffset, sequence);
        }
        if (icmpLength >= 12)
            PutIcmpLong(icmp, kIcmpTimeStampOffset, timeStamp);
        length = headerLength + icmpLength;
    }
    int length;
};

// The identifier that DecodeIcmpPacket is told is its own; a reply carrying 0x1111 stands for
// another program's reply.
const uint16_t kOwnId = 0x4321;

// result is 0 for a reply that counts and 1 for everything else; line is the exact text the
// decoder must leave.
struct DecodeCase
{
    const char* name;
    Packet packet;
    uint32_t now;
    int result;
    const char* line;
};

std::vector<DecodeCase> DecodeCases()
{
    // Worked cases: "our reply" reports 20 + 44 = 64 bytes and 1015 - 1000 = 15 ms, and with IP
    // options 24 + 44 = 68 bytes. Across the wrap, 0x10 - 0xFFFFFFF0 in 32-bit unsigned arithmetic
    // is 0x20, or 32 ms. The cut reply reports 20 + 10 = 30 bytes and 0 ms.
    return {
        { "too short for the ICMP header", Packet(20, 0, kOwnId, 0, 0, 7), 0, 1, "接收数据太少: 10.1.2.3\r\n" },
        { "only an IP header", Packet(20, 0, kOwnId, 0, 0, 0), 0, 1, "接收数据太少: 10.1.2.3\r\n" },
        { "destination unreachable", Packet(20, 3, kOwnId, 0, 0, 36), 0, 1, "收到无应答类型：3 \r\n" },
        { "our own request seen on loopback", Packet(20, 8, kOwnId, 0, 0, 44), 0, 1, "收到无应答类型：8 \r\n" },
        { "another program's reply", Packet(20, 0, 0x1111, 0, 0, 44), 0, 1, "收到其它数据包\r\n" },
        { "our reply", Packet(20, 0, kOwnId, 2, 1000, 44), 1015, 0,
          "来自 10.1.2.3: 64 字节 ICMP_序号=2，用时：15毫秒\r\n" },
        { "our reply with IP options", Packet(24, 0, kOwnId, 65535, 5, 44), 5, 0,
          "来自 10.1.2.3: 68 字节 ICMP_序号=65535，用时：0毫秒\r\n" },
        { "our reply across the tick counter's wrap", Packet(20, 0, kOwnId, 3, 0xFFFFFFF0u, 44), 0x10, 0,
          "来自 10.1.2.3: 64 字节 ICMP_序号=3，用时：32毫秒\r\n" },
        // The time stamp did not arrive: the stale bytes behind it are not read.
        { "our reply cut before its time stamp", Packet(20, 0, kOwnId, 1, 0, 10), 5000, 0,
          "来自 10.1.2.3: 30 字节 ICMP_序号=1，用时：0毫秒\r\n" },
    };
}

TEST(DecodeIcmpPacket, GivesOneLineForEachKindOfPacket)
{
    for (const DecodeCase& c : DecodeCases()) {
        SCOPED_TRACE(c.name);
        char line[kIcmpLineSize];
        // The 'x' fill means a line left without a terminator would make EXPECT_STREQ run on into
        // the 'x' bytes.
        std::memset(line, 'x', sizeof(line));
        int n = c.packet.length;
        EXPECT_EQ(c.result, DecodeIcmpPacket(c.packet.bytes.data(), n, "10.1.2.3", kOwnId, c.now, line, sizeof(line)));
        EXPECT_STREQ(c.line, line);
    }
    // An empty read: no header length byte to look at.
    const unsigned char stale[1] = { 0x45 };
    char line[kIcmpLineSize];
    // The length is 0, but the buffer's only byte looks like a valid IPv4 first byte; the decoder
    // must report too little data without reading it.
    EXPECT_EQ(1, DecodeIcmpPacket(stale, 0, "10.1.2.3", kOwnId, 0, line, sizeof(line)));
    EXPECT_STREQ("接收数据太少: 10.1.2.3\r\n", line);
}

// The posting form: every packet gives exactly one WM_DIAGNOSE_LOG with wParam 0.
TEST(DecodeIcmpReply, PostsExactlyOneLinePerPacket)
{
    // A message-only window gives DecodeIcmpReply a target to post to, with nothing shown on
    // screen.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, NULL, NULL);
    ASSERT_TRUE(hWnd != NULL);
    // DecodeIcmpReply takes no identifier, so the replies are built with the low 16 bits of the
    // process id, the same identifier FillIcmpEcho writes.
    const uint16_t ownId = static_cast<uint16_t>(::GetCurrentProcessId() & 0xFFFF);
    sockaddr_in from;
    std::memset(&from, 0, sizeof(from));
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7F000001);

    struct Case { const char* name; Packet packet; int result; std::string line; };
    // The time stamp is dated 40 ms back, so the own reply must report at least 40 ms.
    const uint32_t sent = ::GetTickCount() - 40;
    const Case cases[] = {
        { "too short", Packet(20, 0, ownId, 0, 0, 4), 1, "接收数据太少: 127.0.0.1\r\n" },
        { "type 3", Packet(20, 3, ownId, 0, 0, 36), 1, "收到无应答类型：3 \r\n" },
        { "another identifier", Packet(20, 0, static_cast<uint16_t>(ownId + 1), 0, 0, 44), 1, "收到其它数据包\r\n" },
        { "own reply", Packet(20, 0, ownId, 1, sent, 44), 0, "来自 127.0.0.1: 64 字节 ICMP_序号=1，用时：" },
        { "short own reply", Packet(20, 0, ownId, 0, 0, 8), 0, "来自 127.0.0.1: 28 字节 ICMP_序号=0，用时：0毫秒\r\n" },
    };
    // Each posted lParam is a text counted as in flight until FreeDiagnoseText releases it. The
    // count must return to this value once every message has been drained.
    LONG before = DiagnoseTextsInFlight();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, DecodeIcmpReply(reinterpret_cast<const char*>(c.packet.bytes.data()), c.packet.length,
                                            &from, hWnd));
        std::vector<std::string> lines;
        MSG msg;
        // Every message queued for the window is drained, so a packet that posted two lines, or
        // none, fails the size check below.
        while (::PeekMessageA(&msg, hWnd, 0, 0, PM_REMOVE)) {
            EXPECT_EQ(static_cast<UINT>(WM_DIAGNOSE_LOG), msg.message);
            EXPECT_EQ(0u, msg.wParam);
            lines.push_back(reinterpret_cast<LPCSTR>(msg.lParam));
            FreeDiagnoseText(msg.lParam);
        }
        ASSERT_EQ(1u, lines.size());
        // Only a prefix is compared, because the own reply's time varies; the elapsed part is
        // parsed separately below.
        EXPECT_EQ(c.line, lines[0].substr(0, c.line.size()));
        // A length of 64 singles out the full own reply. The short own reply is 28 bytes long and
        // has an exact line instead.
        if (c.result == 0 && c.packet.length == 64) {
            unsigned int ms = 0;
            ASSERT_EQ(1, std::sscanf(lines[0].c_str() + c.line.size(), "%u", &ms)) << lines[0];
            EXPECT_GE(ms, 40u);
            EXPECT_LT(ms, 10000u);
        }
    }
    EXPECT_EQ(before, DiagnoseTextsInFlight());
    ::DestroyWindow(hWnd);
}

} // namespace
