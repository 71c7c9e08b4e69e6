#include "LocalDataSource.h"

#include <cstring>

void BuildLocalAttributeList(char (&buf)[kLocalAttributeBufferSize])
{
    static const char* const kEntries[] = {
        "DSN=tavro", "SERVER=(local)", "NETWORK=(default)", "ADDRESS=(default)", "DATABASE=tavro",
    };
    std::memset(buf, 0, sizeof(buf));
    char* p = buf;
    for (const char* entry : kEntries) {
        size_t len = std::strlen(entry);
        std::memcpy(p, entry, len);
        p += len + 1;   // the NUL left by the clearing ends the entry
    }
}

BOOL ConfigureDataSource()
{
    char attributes[kLocalAttributeBufferSize];
    BuildLocalAttributeList(attributes);
    // Without a parent window the driver's set-up shows no dialog.
    return SQLConfigDataSource(NULL, ODBC_ADD_SYS_DSN, "SQL Server", attributes);
}
