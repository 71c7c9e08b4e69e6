// A library named odbc32.dll planted beside a copy of the real Dorvane.exe
// (bin/odbc-planted, made by the build), with Wine searching as Windows does,
// program folder first (WINEDLLOVERRIDES=odbc32=n,b): the wizard must take
// ODBC from the system folder and never load the planted library, whose
// loading creates a marker file. A program that imports ODBC32.dll at its
// start, run from the same folder, shows that the planted library is found
// there first. With the system's library disabled (odbc32=d) the wizard ends
// with a message. Wine takes WINEDLLOVERRIDES from the environment that the
// run starts with, so ctest runs this program once per setting.
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include "dorvane_resource.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

const char kWizardTitle[] = "快递管理系统服务器设置！";
const char kRunByCtest[] = "run by ctest, which sets the library search";
const char kMissingLibraryText[] = "The system library ODBC32.dll could not be loaded.";

// The folder of the planted library, beside this test program.
std::string PlantedFolder()
{
    char self[MAX_PATH] = "";
    ::GetModuleFileNameA(NULL, self, sizeof(self));
    std::string folder(self);
    return folder.substr(0, folder.rfind('\\') + 1) + "odbc-planted\\";
}

bool FileExists(const std::string& path)
{
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsWizard(HWND hWnd)
{
    return WindowText(hWnd) == kWizardTitle;
}

// The box a program shows before it has a window of its own.
bool IsMissingLibraryBox(HWND hWnd)
{
    char cls[32] = "";
    ::GetClassNameA(hWnd, cls, sizeof(cls));
    return lstrcmpA(cls, "#32770") == 0 && RemoteControlText(::GetDlgItem(hWnd, kMessageBoxTextId)) == kMissingLibraryText;
}

BOOL CALLBACK FindDataSourceList(HWND hWnd, LPARAM lParam)
{
    if (::GetDlgCtrlID(hWnd) != IDC_DSN)
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

// The items of the wizard's data-source list, read from its process.
std::vector<std::string> DataSourceItems(HWND wizard)
{
    HWND combo = NULL;
    ::EnumChildWindows(wizard, FindDataSourceList, reinterpret_cast<LPARAM>(&combo));
    std::vector<std::string> items;
    if (combo == NULL) {
        ADD_FAILURE() << "the wizard has no data-source list";
        return items;
    }
    // Between processes Wine hands the item over in UTF-16 whatever the
    // caller's character set: asked in UTF-16, made GBK here.
    int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        WCHAR wide[256] = L"";
        char text[512] = "";
        if (::SendMessageW(combo, CB_GETLBTEXTLEN, i, 0) < static_cast<LRESULT>(sizeof(wide) / sizeof(wide[0])))
            ::SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(wide));
        ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof(text), NULL, NULL);
        items.push_back(text);
    }
    return items;
}

class PlantedOdbcLibraryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the planted library or the programs beside it, nothing here
        // would prove anything.
        for (const char* file : { "odbc32.dll", "Dorvane.exe", "odbc_importer.exe" })
            ASSERT_TRUE(FileExists(m_folder + file)) << m_folder << file << " is missing";
        ::DeleteFileA(m_marker.c_str());
        ClearConfigDsnLog();
    }
    void TearDown() override
    {
        ::DeleteFileA(m_marker.c_str());
        ClearConfigDsnLog();
    }

    const std::string m_folder = PlantedFolder();
    const std::string m_marker = m_folder + "odbc32-loaded.txt";
    ScopedEnvironmentValue m_markerVariable{ "TAVRO_ODBC_MARKER", m_marker };
    ScopedTavroKey m_key;   // the wizard writes its start values
};

TEST_F(PlantedOdbcLibraryTest, IsLoadedByAProgramThatImportsOdbcAtItsStart)
{
    ASSERT_EQ("odbc32=n,b", GetEnv("WINEDLLOVERRIDES")) << kRunByCtest;
    EXPECT_EQ(0u, RunProgram(m_folder + "odbc_importer.exe", NULL, [](HWND, DWORD) {}));
    EXPECT_TRUE(FileExists(m_marker)) << "the planted library was not loaded: the folder is not searched first";
}

TEST_F(PlantedOdbcLibraryTest, DorvaneTakesOdbcFromTheSystemFolderOnly)
{
    ASSERT_EQ("odbc32=n,b", GetEnv("WINEDLLOVERRIDES")) << kRunByCtest;
    std::vector<std::string> items;
    RunProgram(m_folder + "Dorvane.exe", IsWizard, [&](HWND wizard, DWORD) { items = DataSourceItems(wizard); });

    EXPECT_FALSE(FileExists(m_marker)) << "the library beside the program was loaded";
    // The system's driver manager answered: the bench's data source is listed.
    EXPECT_EQ(1, std::count(items.begin(), items.end(), "tavro")) << ::testing::PrintToString(items);
    // The start registered the data source through the system's installer.
    std::vector<ConfigDsnRequest> requests = ReadConfigDsnLog();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("SQL Server", requests[0].driver);
}

TEST_F(PlantedOdbcLibraryTest, DorvaneEndsWithAMessageWhenTheSystemLibraryCannotBeLoaded)
{
    ASSERT_EQ("odbc32=d", GetEnv("WINEDLLOVERRIDES")) << kRunByCtest;
    std::string text;
    DWORD exitCode = RunProgram(m_folder + "Dorvane.exe", IsMissingLibraryBox, [&](HWND box, DWORD) {
        text = RemoteControlText(::GetDlgItem(box, kMessageBoxTextId));
        ::PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(kMissingLibraryText, text);
    EXPECT_EQ(static_cast<DWORD>(ERROR_MOD_NOT_FOUND), exitCode);
    EXPECT_FALSE(FileExists(m_marker)) << "the library beside the program was loaded";
}

} // namespace
