// The ODBC installer bound at its first use: what the wizard does when the
// installer library is missing or lacks the function. Each case needs a
// process of its own (the binding lives as long as the process), so ctest
// runs this program once per case with TAVRO_INSTALLER_CASE set.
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

class InstallerBindingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_case = GetEnv("TAVRO_INSTALLER_CASE");
        if (m_case.empty())
            GTEST_SKIP() << "run by ctest with TAVRO_INSTALLER_CASE=missing or lacking";
    }

    // The box the binding shows for this case.
    std::string ExpectedText() const
    {
        if (m_case == "missing")
            return "The ODBC installer DLL (ODBCCP32.DLL) is not installed on this system.";
        HMODULE installer = ::GetModuleHandleA("odbccp32.dll");
        return "The program " + ModulePath(NULL) +
               ", or one of its DLLs attempted to call the function SQLConfigDataSource which is not supported "
               "in the loaded ODBC installer DLL (" + ModulePath(installer) + ").  Press OK to proceed.";
    }

    std::string m_case;
    ScopedTavroKey m_key;
};

TEST_F(InstallerBindingTest, EachCallReportsAndFailsThenTheStartGoesOn)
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

} // namespace
