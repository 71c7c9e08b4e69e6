/*
 * Binds a TCP socket to an IPv4 address and listens on it. The constructor records the port in
 * use, which the system picks when port 0 is given. Any failure leaves the object closed with port
 * 0. Accepted polls without blocking, closes each waiting connection at once, and adds it to a
 * running count.
 */
#include "TcpListener.h"

#include <cstring>

TcpListener::TcpListener(const char* address, u_short port)
    : m_socket(::socket(AF_INET, SOCK_STREAM, 0)), m_port(0), m_accepted(0)
{
    sockaddr_in addr;
    std::memset(&addr, 0, sizeof(addr));
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = ::inet_addr(address);
    addr.sin_port = htons(port);
    if (m_socket == INVALID_SOCKET || ::bind(m_socket, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 ||
        ::listen(m_socket, 8) != 0) {
        Close();
        return;
    }
    int len = sizeof(addr);
    ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&addr), &len);
    // getsockname gives the port the system assigned when 0 was asked for.
    m_port = ntohs(addr.sin_port);
}

TcpListener::~TcpListener()
{
    Close();
}

void TcpListener::Close()
{
    if (m_socket != INVALID_SOCKET)
        ::closesocket(m_socket);
    m_socket = INVALID_SOCKET;
}

int TcpListener::Accepted()
{
    while (m_socket != INVALID_SOCKET) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(m_socket, &set);
        timeval none = { 0, 0 };
        // A zero timeout makes select a poll. No pending connection, or an error, ends the loop.
        if (::select(0, &set, NULL, NULL, &none) != 1)
            break;
        SOCKET s = ::accept(m_socket, NULL, NULL);
        if (s == INVALID_SOCKET)
            break;
        ::closesocket(s);
        ++m_accepted;
    }
    return m_accepted;
}
