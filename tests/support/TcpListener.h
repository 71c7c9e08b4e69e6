// A TCP listener on a loopback address that counts the connections made to it,
// for tests of what the programs connect to. Windows Sockets must be started.
#ifndef TESTS_TCPLISTENER_H
#define TESTS_TCPLISTENER_H

#include <winsock2.h>

class TcpListener
{
public:
    // Port 0: a free port that the system picks (see Port()).
    TcpListener(const char* address, u_short port);
    ~TcpListener();

    bool IsListening() const { return m_socket != INVALID_SOCKET; }
    u_short Port() const { return m_port; }
    void Close();
    // Takes the connections waiting now; the number taken so far.
    int Accepted();

private:
    TcpListener(const TcpListener&) = delete;
    TcpListener& operator=(const TcpListener&) = delete;

    SOCKET m_socket;
    u_short m_port;
    int m_accepted;
};

#endif
