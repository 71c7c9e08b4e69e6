/*
 * Runs one SQL statement at a time as sa on the DSN tavro, with a fresh ODBC environment and
 * connection for each call. A file-local variable holds sa's password once a test has changed it;
 * until then SaPassword reads TAVRO_SA_PASSWORD. ScopedSaPassword changes the role's password
 * through ExecSql and puts the earlier one back in its destructor. SqlLiteral quotes the password
 * for those statements.
 */
#include "OdbcTestSupport.h"
#include "WineTestSupport.h"

#include <sql.h>
#include <sqlext.h>

namespace {

// Empty until a ScopedSaPassword succeeds; while empty, the environment value is in force.
std::string g_saPassword;

// Reads only the first diagnostic record. state holds the five-character SQLSTATE plus its
// terminator.
std::string Diagnostic(SQLSMALLINT type, SQLHANDLE handle)
{
    SQLCHAR state[6] = "", text[512] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT len = 0;
    if (SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, text, sizeof(text), &len)))
        return std::string(reinterpret_cast<char*>(state)) + ": " + reinterpret_cast<char*>(text);
    return "no diagnostic";
}

} // namespace

std::string SaPassword()
{
    return g_saPassword.empty() ? GetEnv("TAVRO_SA_PASSWORD") : g_saPassword;
}

std::string SqlLiteral(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        // Quotes are doubled: it's becomes 'it''s'.
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

bool ExecSql(const std::string& sql, std::string* pError)
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    bool ok = false;
    std::string error;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
    // Braces keep any character of the password inside its attribute.
    std::string password;
    for (char c : SaPassword()) {
        password += c;
        // A closing brace is doubled so it cannot end the braced value: a}b gives PWD={a}}b}.
        if (c == '}')
            password += '}';
    }
    std::string connect = "DSN=tavro;UID=sa;PWD={" + password + "}";
    SQLCHAR out[512];
    SQLSMALLINT outLen = 0;
    SQLRETURN rc = SQLDriverConnect(dbc, NULL, (SQLCHAR*)connect.c_str(), SQL_NTS, out, sizeof(out), &outLen,
                                     SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        error = Diagnostic(SQL_HANDLE_DBC, dbc);
    } else {
        SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);
        rc = SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS);
        // SQL_NO_DATA also counts as success, as for an UPDATE or DELETE that touches no row.
        ok = SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA;
        if (!ok)
            error = Diagnostic(SQL_HANDLE_STMT, stmt);
        SQLFreeHandle(SQL_HANDLE_STMT, stmt);
        SQLDisconnect(dbc);
    }
    SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    // On success, the error given back is empty.
    if (pError)
        *pError = error;
    return ok;
}

// The password is captured before the change so that the destructor can restore it.
ScopedSaPassword::ScopedSaPassword(const std::string& password) : m_previous(SaPassword())
{
    std::string error;
    // The stored password changes only if the ALTER succeeded, so later connections keep using the
    // one that is really in force.
    if (ExecSql("ALTER ROLE sa PASSWORD " + SqlLiteral(password), &error))
        g_saPassword = password;
}

ScopedSaPassword::~ScopedSaPassword()
{
    // Connects with the password this object set, then sets back the earlier one.
    if (ExecSql("ALTER ROLE sa PASSWORD " + SqlLiteral(m_previous)))
        g_saPassword = m_previous;
}
