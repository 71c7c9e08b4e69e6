// Rewrites one of the bench's ODBC ini files (the driver manager's system or
// user data sources) for the length of a test and puts the file's former
// content back afterwards. The bench gives the files as Unix paths: the
// system file is $ODBCSYSINI/odbc.ini, the user file $ODBCINI; Wine reaches
// them through its drive Z:, the Unix root.
#ifndef TESTS_ODBCINISCOPE_H
#define TESTS_ODBCINISCOPE_H

#include "WineTestSupport.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class OdbcIniScope
{
public:
    static std::string SystemFile() { return WindowsPath(GetEnv("ODBCSYSINI") + "/odbc.ini"); }
    static std::string UserFile() { return WindowsPath(GetEnv("ODBCINI")); }

    explicit OdbcIniScope(const std::string& path) : m_path(path)
    {
        std::ifstream in(m_path.c_str(), std::ios::binary);
        m_found = in.good();
        std::ostringstream content;
        content << in.rdbuf();
        m_saved = content.str();
    }
    ~OdbcIniScope() { Write(m_saved); }
    OdbcIniScope(const OdbcIniScope&) = delete;
    OdbcIniScope& operator=(const OdbcIniScope&) = delete;

    bool Found() const { return m_found; }
    const std::string& Saved() const { return m_saved; }

    // The file then holds exactly these data sources (all for "SQL Server"),
    // in this order.
    void WriteDataSources(const std::vector<std::string>& names)
    {
        std::string content;
        for (const std::string& name : names)
            content += "[" + name + "]\nDriver=SQL Server\nServername=127.0.0.1\nDatabase=tavro\n\n";
        Write(content);
    }
    void Write(const std::string& content)
    {
        std::ofstream out(m_path.c_str(), std::ios::binary | std::ios::trunc);
        out << content;
    }

private:
    static std::string WindowsPath(std::string unixPath)
    {
        for (char& c : unixPath)
            if (c == '/')
                c = '\\';
        return "Z:" + unixPath;
    }

    std::string m_path;
    std::string m_saved;
    bool m_found;
};

#endif
