// The local ODBC system data source `tavro` that the wizard registers at every start.
#ifndef SERVERCONFIG_LOCALDATASOURCE_H
#define SERVERCONFIG_LOCALDATASOURCE_H

#include "afxwin.h"

// The size of the buffer that holds the attribute list.
const int kLocalAttributeBufferSize = 128;

// Writes the attribute list of the local data source into buf (NUL-separated
// entries, ended by one more NUL); the rest of the buffer is zero.
void BuildLocalAttributeList(char (&buf)[kLocalAttributeBufferSize]);

// Registers the system data source for the "SQL Server" driver, replacing one
// of the same name; the installer's result.
BOOL ConfigureDataSource();

#endif
