// The local machine's network identity: host name and first IPv4 address.
// Each function starts and releases Windows Sockets around its own work.
#ifndef SERVERCONFIG_NETWORKINFO_H
#define SERVERCONFIG_NETWORKINFO_H

#include "afxwin.h"

class CNetworkInfo
{
public:
    CNetworkInfo() {}
    virtual ~CNetworkInfo() {}
};

// The local host name; "" when it cannot be read.
CString GetLocalHostName();
// The first address of the local host's entry in dotted form; "" on failure.
CString GetLocalIPAddress();

#endif
