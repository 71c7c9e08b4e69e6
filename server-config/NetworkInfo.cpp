/*
 * Reads the local host name, and the first address of the host's own entry, each inside its own
 * Winsock session: every successful WSAStartup is paired with WSACleanup before returning, and any
 * failure gives an empty string.
 */
#include <winsock2.h>
#include "NetworkInfo.h"

#include <cstring>

namespace {
const WORD kWinsockVersion = 0x0002;
const int kNameSize = 255;
}

CString GetLocalHostName()
{
    char name[kNameSize];
    std::memset(name, 0, sizeof(name));
    WSADATA wsaData;
    if (WSAStartup(kWinsockVersion, &wsaData) != 0)
        return CString();
    if (gethostname(name, kNameSize) != 0) {
        WSACleanup();
        return CString();
    }
    // gethostname may fill all of the buffer without a terminator.
    CString result(name, static_cast<int>(strnlen(name, kNameSize)));
    WSACleanup();
    return result;
}

CString GetLocalIPAddress()
{
    CString result;
    char name[kNameSize];
    std::memset(name, 0, sizeof(name));
    WSADATA wsaData;
    if (WSAStartup(kWinsockVersion, &wsaData) != 0)
        return result;
    // One byte short of the buffer, so the zero left by the clearing always ends the name that
    // gethostbyname reads.
    if (gethostname(name, kNameSize - 1) == 0) {
        hostent* host = gethostbyname(name);
        if (host != NULL && host->h_addr_list != NULL && host->h_addr_list[0] != NULL) {
            in_addr addr;
            std::memcpy(&addr, host->h_addr_list[0], sizeof(addr));
            result = inet_ntoa(addr);
        }
    }
    WSACleanup();
    return result;
}
