// The ODBC installer bound at its first use: what the wizard does when the
// installer library is missing or lacks the function, and that only the
// system folder's library is ever loaded. Each case needs a process of its
// own (the binding lives as long as the process), so ctest runs this program
// once per case with TAVRO_INSTALLER_CASE set and a filter that selects the
// tests of that case, the test suite of its name:
//   missing   InstallerMissing: the installer disabled (WINEDLLOVERRIDES=odbccp32=d)
//   lacking   InstallerLacking: a prefix of its own whose system folder holds a
//             library without the function
//   planted   InstallerPlanted: the program beside a library of the installer's
//             name, which must never be loaded (WINEDLLOVERRIDES=odbccp32=n,b)
// A test run for another case, or for none, fails.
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
    explicit InstallerBindingTest(const char* installerCase) : m_case(installerCase) {}

    void SetUp() override
    {
        ASSERT_EQ(m_case, GetEnv("TAVRO_INSTALLER_CASE")) << "run by ctest for the case " << m_case << " only";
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

    // Where the installer cannot be bound: each call reports and fails, then
    // the wizard's start goes on.
    void ExpectEachCallReportsAndFailsThenTheStartGoesOn();

    const std::string m_case;
    ScopedTavroKey m_key;
};

class InstallerMissing : public InstallerBindingTest
{
protected:
    InstallerMissing() : InstallerBindingTest("missing") {}
};

class InstallerLacking : public InstallerBindingTest
{
protected:
    InstallerLacking() : InstallerBindingTest("lacking") {}
};

class InstallerPlanted : public InstallerBindingTest
{
protected:
    InstallerPlanted() : InstallerBindingTest("planted") {}
};

void InstallerBindingTest::ExpectEachCallReportsAndFailsThenTheStartGoesOn()
{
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

TEST_F(InstallerMissing, EachCallReportsAndFailsThenTheStartGoesOn)
{
    ExpectEachCallReportsAndFailsThenTheStartGoesOn();
}

TEST_F(InstallerLacking, EachCallReportsAndFailsThenTheStartGoesOn)
{
    ExpectEachCallReportsAndFailsThenTheStartGoesOn();
}

TEST_F(InstallerPlanted, LibraryBesideTheProgramIsNeverLoaded)
{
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
