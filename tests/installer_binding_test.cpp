// The ODBC installer bound at its first use: what the wizard does when the
// installer library is missing or lacks the function, and that only the
// system folder's library is ever loaded. Each case needs a process of its
// own (the binding lives as long as the process), so ctest runs this program
// once per case with TAVRO_INSTALLER_CASE set:
//   missing   the installer disabled (WINEDLLOVERRIDES=odbccp32=d)
//   lacking   a prefix of its own whose system folder holds a library without
//             the function
//   planted   the program beside a library of the installer's name, which
//             must never be loaded (WINEDLLOVERRIDES=odbccp32=n,b)
#include "DorvaneDlg.h"
#include "LocalDataSource.h"
#include "RegistryKey.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

namespace {

const char kCaption[] = "ODBC Installer Error";

std::string ModulePath(HMODULE module)
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(module, path, MAX_PATH - 1);
    return path;
}

std::string SystemInstallerPath()
{
    char folder[MAX_PATH] = "";
    ::GetSystemDirectoryA(folder, MAX_PATH);
    return std::string(folder) + "\\odbccp32.dll";
}

bool SamePath(const std::string& a, const std::string& b)
{
    return ::lstrcmpiA(a.c_str(), b.c_str()) == 0;
}

class InstallerBindingTest : public ::testing::Test
{
protected:
    // Skips the test unless ctest runs this program for one of the cases.
    void RunFor(std::initializer_list<const char*> cases)
    {
        m_case = GetEnv("TAVRO_INSTALLER_CASE");
        for (const char* c : cases)
            if (m_case == c)
                return;
        GTEST_SKIP() << "run by ctest with TAVRO_INSTALLER_CASE set";
    }

    // The box the binding shows for this case.
    std::string ExpectedText() const
    {
        if (m_case == "missing")
            return "The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.";
        return "The program " + ModulePath(NULL) +
               ", or one of its DLLs attempted to call the function SQLConfigDataSource which is not supported "
               "in the loaded ODBC installer DLL (" + SystemInstallerPath() + ").  Press OK to proceed.";
    }

    std::string m_case;
    ScopedTavroKey m_key;
};

TEST_F(InstallerBindingTest, EachCallReportsAndFailsThenTheStartGoesOn)
{
    RunFor({ "missing", "lacking" });
    if (IsSkipped())
        return;
    {
        MessageBoxWatcher boxes;
        EXPECT_FALSE(ConfigureDataSource());
        EXPECT_FALSE(ConfigureDataSource()) << "the next call tries again";
        ASSERT_EQ(2u, boxes.Seen().size());
        for (const SeenMessageBox& box : boxes.Seen()) {
            EXPECT_EQ(ExpectedText(), box.text);
            EXPECT_EQ(kCaption, box.caption);
            EXPECT_EQ(SystemIcon(IDI_INFORMATION), box.icon);
            EXPECT_TRUE(box.owner == NULL);
            EXPECT_EQ(std::vector<int>{ IDOK }, box.buttons);
        }
    }

    // The wizard's start: the box, then the registry step as usual.
    CDorvaneDlg dlg;
    MessageBoxWatcher boxes;
    bool opened = false;
    RunModalWithScript(dlg, [&](CDialog&) { opened = true; });
    EXPECT_TRUE(opened);
    ASSERT_EQ(1u, boxes.Seen().size());
    EXPECT_EQ(ExpectedText(), boxes.Seen()[0].text);
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE));
    DWORD port = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.ReadDword("ServerPort", port));
    EXPECT_EQ(30015u, port);
}

TEST_F(InstallerBindingTest, LibraryBesideTheProgramIsNeverLoaded)
{
    RunFor({ "planted" });
    if (IsSkipped())
        return;
    // The planted library creates this file when it is loaded.
    const std::string marker = GetEnv("TAVRO_INSTALLER_MARKER");
    ASSERT_FALSE(marker.empty());
    ::DeleteFileA(marker.c_str());
    ClearConfigDsnLog();

    EXPECT_TRUE(ConfigureDataSource());

    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA(marker.c_str()))
        << "the library beside the program was loaded";
    HMODULE installer = ::GetModuleHandleA("odbccp32.dll");
    ASSERT_TRUE(installer != NULL);
    EXPECT_PRED2(SamePath, SystemInstallerPath(), ModulePath(installer));
    // The system's installer handed the request to the driver's set-up.
    std::vector<ConfigDsnRequest> requests = ReadConfigDsnLog();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("SQL Server", requests[0].driver);
    ::DeleteFileA(marker.c_str());
    ClearConfigDsnLog();
}

} // namespace
