/* The floor for the data-source step's apply: a minimal ODBC program that
   connects to the data source with a login and lists the database's tables.
     odbc_tables.exe DSN LOGIN PASSWORD
   Prints "odbc <ms> <tables>": the time from allocating the environment to
   the disconnect, in a fresh process (the driver is loaded on the way, as in
   the wizard's first apply). Wine's odbc32 has the plain ODBC names only
   (SQLDriverConnect), which the MinGW headers map to the ANSI calls. */
#include <windows.h>
#include <sql.h>
#include <sqlext.h>
#include <stdio.h>
#include <string.h>

#include "probe_common.h"

/* value in braces with each '}' doubled: any character stays inside it */
static void AppendBraced(char* out, size_t size, const char* value)
{
    size_t n = strlen(out);
    if (n + 1 < size)
        out[n++] = '{';
    for (; *value && n + 3 < size; ++value) {
        out[n++] = *value;
        if (*value == '}')
            out[n++] = '}';
    }
    out[n++] = '}';
    out[n] = '\0';
}

int main(int argc, char** argv)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    char connect[512], out[1024];
    SQLSMALLINT outLength = 0;
    SQLRETURN rc;
    int tables = 0;
    double start;
    if (argc != 4) {
        fprintf(stderr, "usage: odbc_tables DSN LOGIN PASSWORD\n");
        return 2;
    }
    /* The login as it is (the stand-in driver would take braces for part of
       the name), the password in braces. */
    snprintf(connect, sizeof(connect), "DSN=%s;UID=%s;PWD=", argv[1], argv[2]);
    AppendBraced(connect, sizeof(connect), argv[3]);

    start = NowMs();
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    rc = SQLDriverConnect(dbc, NULL, (SQLCHAR*)connect, SQL_NTS, (SQLCHAR*)out, sizeof(out), &outLength,
                          SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        SQLCHAR state[6] = "", message[512] = "";
        SQLINTEGER native = 0;
        SQLSMALLINT length = 0;
        SQLGetDiagRec(SQL_HANDLE_DBC, dbc, 1, state, &native, message, sizeof(message), &length);
        fprintf(stderr, "odbc_tables: cannot connect to %s: [%s] %s\n", argv[1], state, message);
        return 1;
    }
    SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
    rc = SQLTables(stmt, NULL, 0, NULL, 0, NULL, 0, (SQLCHAR*)"TABLE", SQL_NTS);
    while (SQL_SUCCEEDED(rc) && SQL_SUCCEEDED(SQLFetch(stmt)))
        ++tables;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    SQLDisconnect(dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    printf("odbc %.1f %d\n", NowMs() - start, tables);
    return 0;
}
