/*
 * Runs the connection-diagnosis checks: a catalogue check for TCP/IP, a single TCP connect, and an
 * ICMP echo probe on a raw socket. PingHost resolves the host, allocates the request and receive
 * buffers, fills the fixed request fields once, then on each of four attempts stamps the time,
 * sequence and checksum, sends, receives one packet and hands it to DecodeIcmpReply. Every line it
 * reports goes through PostLine to the window, and PingResources releases the socket and buffers
 * on every return.
 */
#include <winsock2.h>

#include "NetworkProbes.h"
#include "DiagnoseLog.h"
#include "IcmpPacket.h"

#include <cstdio>
#include <cstring>

namespace {

// Applied to both send and receive; when either times out, the attempt is reported and counted as
// lost.
const DWORD kSocketTimeoutMs = 1000;    // each send and receive of the echo
const DWORD kPauseAfterPacketMs = 1000;
const int kEchoAttempts = 4;
const int kHostBufferSize = 256;

// The protocol name that marks an installed TCP/IP.
const char kTcpIpName[] = "TCP/IP";

// The low 16 bits of the process id, so that process 0x12345 sends 0x2345. The request and the
// reply check both call this, so they always agree.
uint16_t OwnIcmpId()
{
    return static_cast<uint16_t>(::GetCurrentProcessId() & 0xFFFF);
}

// Formats one line into a buffer of its own size and posts it.
void PostLine(HWND hWnd, LPCSTR pszFormat, ...)
{
    char line[kIcmpLineSize];
    va_list args;
    va_start(args, pszFormat);
    // Output longer than 255 bytes is cut to fit, and the line always ends in a NUL.
    vsnprintf(line, sizeof(line), pszFormat, args);
    va_end(args);
    PostDiagnoseLog(hWnd, 0, line);
}

// The first nMax bytes of text at most, never ending in half a double-byte character.
CString CutToWholeChars(const CString& text, int nMax)
{
    if (text.GetLength() <= nMax)
        return text;
    int n = 0;
    while (n < nMax) {
        // A lead byte in the last position of the text counts as one byte. For example, with nMax
        // 3 and two double-byte characters, n goes 0 to 2, then 2 + 2 > 3 stops the loop, and
        // Left(2) is returned.
        int nChar = (AfxIsLeadByte(static_cast<unsigned char>(text[n])) && n + 1 < text.GetLength()) ? 2 : 1;
        if (n + nChar > nMax)
            break;
        n += nChar;
    }
    return text.Left(n);
}

// Everything one PingHost call holds; released on every way out.
struct PingResources
{
    SOCKET s = INVALID_SOCKET;
    char* pRequest = NULL;
    char* pReceive = NULL;

    // Runs on each return from PingHost, including the early error returns, so none of them frees
    // anything by hand.
    ~PingResources()
    {
        if (s != INVALID_SOCKET)
            ::closesocket(s);
        if (pRequest != NULL)
            ::HeapFree(::GetProcessHeap(), 0, pRequest);
        if (pReceive != NULL)
            ::HeapFree(::GetProcessHeap(), 0, pReceive);
    }
};

} // namespace

BOOL CheckTcpIp(CString& text)
{
    text = "检测TCP/IP协议...\r\n";

    DWORD dwLength = 0;
    // The first call with no buffer only asks for the size: WSAENOBUFS is the expected failure
    // that fills dwLength, and any other error stops the check.
    if (::WSAEnumProtocolsA(NULL, NULL, &dwLength) == SOCKET_ERROR && ::WSAGetLastError() != WSAENOBUFS) {
        text += "Socket 未初始化，检测被终止。\r\n\r\n";
        return FALSE;
    }
    if (dwLength < sizeof(WSAPROTOCOL_INFOA)) {
        text += "Socket 系统内部错误，检测被终止。\r\n\r\n";
        return FALSE;
    }
    DWORD dwSize = dwLength + 1;
    LPWSAPROTOCOL_INFOA pInfo = static_cast<LPWSAPROTOCOL_INFOA>(::HeapAlloc(::GetProcessHeap(), 0, dwSize));
    if (pInfo == NULL) {
        text += "系统内存分配错误，检测被终止。\r\n\r\n";
        return FALSE;
    }
    int nCount = ::WSAEnumProtocolsA(NULL, pInfo, &dwSize);
    if (nCount == SOCKET_ERROR) {
        ::HeapFree(::GetProcessHeap(), 0, pInfo);
        text += "枚举网络协议失败。\r\n\r\n";
        return FALSE;
    }
    for (int i = 0; i < nCount; ++i) {
        // A substring match, so any protocol whose name contains "TCP/IP" anywhere counts.
        if (std::strstr(pInfo[i].szProtocol, kTcpIpName) != NULL) {
            ::HeapFree(::GetProcessHeap(), 0, pInfo);
            text += "[TCP/IP]协议检测正常。\r\n\r\n";
            return TRUE;
        }
    }
    ::HeapFree(::GetProcessHeap(), 0, pInfo);
    text += "[TCP/IP]协议没有安装。\r\n解决方案：桌面->网上邻居->属性->|本地连接->属性->安装->协议->Internet 协议 (TCP/IP)\r\n\r\n";
    return FALSE;
}

BOOL TestTcpConnect(CString host, UINT port)
{
    // A text that does not fit the address buffer is no dotted address: refused
    // rather than cut into one that might be.
    if (host.GetLength() >= kHostBufferSize)
        return FALSE;
    char szHost[kHostBufferSize];
    std::memset(szHost, 0, sizeof(szHost));
    // The zeroed buffer and the length check above leave at least one NUL after the copied text.
    std::memcpy(szHost, (LPCSTR)host, host.GetLength());

    SOCKET s = ::socket(AF_INET, SOCK_STREAM, 0);
    if (s == INVALID_SOCKET)
        return FALSE;
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_port = ::htons(static_cast<u_short>(port));
    addr.sin_addr.s_addr = ::inet_addr(szHost);
    // One blocking attempt; the socket is closed whether or not it connected, and only success is
    // reported.
    BOOL bConnected = ::connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != SOCKET_ERROR;
    ::closesocket(s);
    return bConnected;
}

void FillIcmpEcho(char* pBuffer, int size)
{
    FillIcmpEchoWithId(pBuffer, size, OwnIcmpId());
}

int DecodeIcmpReply(const char* pBuffer, int n, const sockaddr_in* pFrom, HWND hWnd)
{
    char line[kIcmpLineSize];
    int nResult = DecodeIcmpPacket(reinterpret_cast<const unsigned char*>(pBuffer), n, ::inet_ntoa(pFrom->sin_addr),
                                   OwnIcmpId(), ::GetTickCount(), line, sizeof(line));
    PostDiagnoseLog(hWnd, 0, line);
    return nResult;
}

int PingHost(CString host, HWND hWnd)
{
    PingResources res;
    // A timeout set below turns a lost reply into WSAETIMEDOUT instead of a wait with no end.
    res.s = ::WSASocketA(AF_INET, SOCK_RAW, IPPROTO_ICMP, NULL, 0, WSA_FLAG_OVERLAPPED);
    if (res.s == INVALID_SOCKET) {
        PostLine(hWnd, "系统错误，检测失败。\r\n");
        return -1;
    }
    int nTimeout = kSocketTimeoutMs;
    if (::setsockopt(res.s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&nTimeout), sizeof(nTimeout)) ==
            SOCKET_ERROR ||
        ::setsockopt(res.s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&nTimeout), sizeof(nTimeout)) ==
            SOCKET_ERROR) {
        PostLine(hWnd, "系统错误，检测失败。\r\n");
        return -1;
    }

    sockaddr_in target;
    std::memset(&target, 0, sizeof(target));
    // A name lookup is tried first; a dotted address is the fallback when no address comes back.
    hostent* pHost = ::gethostbyname(host);
    if (pHost != NULL && pHost->h_addr_list[0] != NULL) {
        // At most the four bytes of an IPv4 address are copied, whatever length the lookup
        // reports.
        int nLength = pHost->h_length <= (int)sizeof(target.sin_addr) ? pHost->h_length : (int)sizeof(target.sin_addr);
        std::memcpy(&target.sin_addr, pHost->h_addr_list[0], nLength);
        target.sin_family = pHost->h_addrtype;
    } else {
        unsigned long addr = ::inet_addr(host);
        if (addr == INADDR_NONE) {
            // The host text is cut so that the whole line fits its buffer.
            const int nFixed = (int)std::strlen("不能解析域名： \r\n");
            PostLine(hWnd, "不能解析域名： %s\r\n", (LPCSTR)CutToWholeChars(host, kIcmpLineSize - 1 - nFixed));
            return -1;
        }
        target.sin_addr.s_addr = addr;
        target.sin_family = AF_INET;
    }
    // Copied right away, before DecodeIcmpReply calls inet_ntoa again.
    CString strTarget = ::inet_ntoa(target.sin_addr);

    // The second block is allocated only when the first succeeded; the destructor frees whichever
    // were obtained.
    res.pRequest = static_cast<char*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, kIcmpBufferSize));
    if (res.pRequest != NULL)
        res.pReceive = static_cast<char*>(::HeapAlloc(::GetProcessHeap(), HEAP_ZERO_MEMORY, kIcmpBufferSize));
    if (res.pRequest == NULL || res.pReceive == NULL) {
        PostLine(hWnd, "系统错误，检测失败。\r\n");
        return -1;
    }
    // Only the checksum, time stamp and sequence change from one attempt to the next, so the other
    // fields are written once here.
    FillIcmpEcho(res.pRequest, kIcmpEchoSize);
    PostLine(hWnd, "测试连接： %s ....\r\n", (LPCSTR)strTarget);

    int nReplies = 0;
    unsigned int nSequence = 0;
    for (int nAttempt = 0; nAttempt < kEchoAttempts; ++nAttempt) {
        // The checksum covers its own field, so it must be zero before the sum; otherwise the
        // previous attempt's checksum would be folded into the new one.
        PutIcmpWord(res.pRequest, kIcmpChecksumOffset, 0);
        PutIcmpLong(res.pRequest, kIcmpTimeStampOffset, ::GetTickCount());
        // Sequences 0, 1, 2, 3 for the four attempts.
        PutIcmpWord(res.pRequest, kIcmpSequenceOffset, static_cast<uint16_t>(nSequence++));
        PutIcmpWord(res.pRequest, kIcmpChecksumOffset,
                    IcmpChecksum(reinterpret_cast<const unsigned short*>(res.pRequest), kIcmpEchoSize));

        int nSent = ::sendto(res.s, res.pRequest, kIcmpEchoSize, 0, reinterpret_cast<const sockaddr*>(&target),
                             sizeof(target));
        if (nSent == SOCKET_ERROR) {
            int nError = ::WSAGetLastError();
            // A send timeout skips the receive and the pause and moves to the next attempt.
            if (nError == WSAETIMEDOUT) {
                PostLine(hWnd, "数据收发超时\r\n");
                continue;
            }
            PostLine(hWnd, "检测数据发送失败： %d\r\n", nError);
            return -1;
        }
        // A short send is only reported; the receive still follows.
        if (nSent < kIcmpEchoSize)
            PostLine(hWnd, "数据发送 %d 字节\r\n", nSent);

        sockaddr_in from;
        int nFromLength = sizeof(from);
        // One packet per attempt. A packet that is not this process's echo reply still uses up the
        // attempt, and DecodeIcmpReply returns 1 for it.
        int nReceived = ::recvfrom(res.s, res.pReceive, kIcmpBufferSize, 0, reinterpret_cast<sockaddr*>(&from),
                                   &nFromLength);
        if (nReceived == SOCKET_ERROR) {
            int nError = ::WSAGetLastError();
            if (nError == WSAETIMEDOUT) {
                PostLine(hWnd, "数据收发超时\r\n");
                continue;
            }
            PostLine(hWnd, "检测数据接收失败： %d\r\n", nError);
            return -1;
        }
        // The pause comes only after a received packet.
        if (DecodeIcmpReply(res.pReceive, nReceived, &from, hWnd) == 0)
            ++nReplies;
        ::Sleep(kPauseAfterPacketMs);
    }

    // Each of the four attempts is worth 25 percent, so one reply gives 3 lost, shown as 75%.
    PostLine(hWnd, "连接统计：数据包:发出=%d,收到=%d, 丢失=%d(%2.0f%%)\r\n", kEchoAttempts, nReplies,
             kEchoAttempts - nReplies, (double)(kEchoAttempts - nReplies) * 25.0);
    ::Sleep(kPauseAfterPacketMs);
    // The number of replies, from 0 to 4.
    return nReplies;
}
