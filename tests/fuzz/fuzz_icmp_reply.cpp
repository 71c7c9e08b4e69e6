// Whatever a raw ICMP socket hands over (any bytes, any length up to the
// receive buffer): decoding reads only the bytes received, answers 0 or 1,
// and leaves one terminated line in a buffer of any size.
//
// Input: bytes 0..1 the own identifier, 2..5 the arrival tick, 6 the line
// buffer's size (0 means the probe's kIcmpLineSize), the rest the packet.
#include "IcmpPacket.h"

#include "FuzzCheck.h"

#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 7 || size - 7 > static_cast<size_t>(kIcmpBufferSize))
        return -1;
    uint16_t ownId;
    uint32_t nowTick;
    std::memcpy(&ownId, data, sizeof(ownId));
    std::memcpy(&nowTick, data + 2, sizeof(nowTick));
    const size_t lineSize = data[6] != 0 ? data[6] : kIcmpLineSize;

    // The packet and the line exactly as long as they are: ASan sees any byte too far.
    const int n = static_cast<int>(size - 7);
    std::vector<unsigned char> packet(data + 7, data + size);
    packet.shrink_to_fit();
    std::vector<char> line(lineSize, 'x');
    line.shrink_to_fit();

    const int nResult = DecodeIcmpPacket(packet.empty() ? nullptr : packet.data(), n, "192.0.2.1", ownId,
                                         nowTick, line.data(), line.size());
    FUZZ_CHECK(nResult == 0 || nResult == 1);
    FUZZ_CHECK(std::memchr(line.data(), 0, line.size()) != nullptr);
    if (nResult == 0) {
        // Only an echo reply carrying our identifier counts.
        const int header = (packet[0] & 0x0F) * 4;
        FUZZ_CHECK(n >= header + 8);
        FUZZ_CHECK(packet[header] == kIcmpEchoReply);
        FUZZ_CHECK((packet[header + 4] | (packet[header + 5] << 8)) == ownId);
    }
    return 0;
}
