// Direct ODBC access for tests: set up and clean up objects in the PostgreSQL
// fixture that plays the system's database, behind the DSN `tavro`.
#ifndef TESTS_ODBCTESTSUPPORT_H
#define TESTS_ODBCTESTSUPPORT_H

#include <string>

// The password of `sa` now in force (the bench's, unless a test changed it).
std::string SaPassword();

// Runs statements as `sa` in the database `tavro`; false (with the driver's
// message in *pError) when one fails.
bool ExecSql(const std::string& sql, std::string* pError = nullptr);

// Sets sa's password for the life of the object, then restores the bench's.
class ScopedSaPassword
{
public:
    explicit ScopedSaPassword(const std::string& password);
    ~ScopedSaPassword();

private:
    std::string m_previous;
};

// A PostgreSQL string literal of text.
std::string SqlLiteral(const std::string& text);

#endif
