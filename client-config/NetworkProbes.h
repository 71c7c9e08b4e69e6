// The checks of the connection diagnosis, run one at a time on its worker
// thread. Windows Sockets must be started (the application does it at start).
// PingHost and DecodeIcmpReply post their lines to the given window as
// WM_DIAGNOSE_LOG with wParam 0 (see DiagnoseLog.h).
#ifndef PELLMAR_NETWORKPROBES_H
#define PELLMAR_NETWORKPROBES_H

#include "afxwin.h"

struct sockaddr_in;

// Replaces text with a heading and the verdict on the TCP/IP protocol: TRUE
// when the Windows Sockets catalogue has a protocol whose name holds "TCP/IP".
BOOL CheckTcpIp(CString& text);

// Four ICMP echo requests to host (a name or a dotted IPv4 address) on a raw
// socket; the number of echo replies (0-4), or -1 when the probe stopped early.
int PingHost(CString host, HWND hWnd);

// One TCP connection attempt to host (a dotted IPv4 address) and port.
BOOL TestTcpConnect(CString host, UINT port);

// Posts the one line for a received packet of n bytes from pFrom: 0 when it is
// an echo reply to this process, else 1.
int DecodeIcmpReply(const char* pBuffer, int n, const sockaddr_in* pFrom, HWND hWnd);

// Writes the echo request's fixed fields with this process's identifier.
void FillIcmpEcho(char* pBuffer, int size);

#endif
