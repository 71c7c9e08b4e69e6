// The wizard's stored settings on the real registry, and the local network
// information module.
// Before windows.h, which would bring in the older sockets header.
#include <winsock2.h>

#include "DorvaneDlg.h"
#include "NetworkInfo.h"
#include "RegistryKey.h"
#include "ValueScrambler.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class DorvaneSettingsTest : public ::testing::Test
{
protected:
    // The wizard's members as OnInitDialog sets them before loading.
    static void SetDefaults(CDorvaneDlg& dlg)
    {
        dlg.m_strDsn = "tavro";
        dlg.m_strLogin = "sa";
        dlg.m_strPassword = "2580";
        dlg.m_nSQLPort = 1433;
        // The empty address lets a test see whether LoadSettings filled m_strServerIP, while the
        // other members hold values that LoadSettings may overwrite or must keep.
        dlg.m_strServerIP.Empty();
    }

    // Stores the given type and bytes unchanged and bypasses the wizard's scrambling, so a test
    // can put a text, a short block or a block of zeros where the wizard keeps a scrambled block;
    // a failed open or write marks the test failed.
    static void WriteRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        CRegistryKey key;
        ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", FALSE));
        ASSERT_EQ(ERROR_SUCCESS,
                  ::RegSetValueExA(key.m_hKey, name, 0, type, static_cast<const BYTE*>(data), size));
    }

    // Returns the value's bytes, or an empty string when the key or the value cannot be read, so
    // the tests use "" to mean that nothing is stored.
    static std::string ReadRaw(const char* name)
    {
        CRegistryKey key;
        if (key.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO", TRUE) != ERROR_SUCCESS)
            return "";
        BYTE buf[512];
        DWORD size = sizeof(buf);
        if (key.ReadBinary(name, buf, &size) != ERROR_SUCCESS)
            return "";
        return std::string(reinterpret_cast<char*>(buf), size);
    }

    ScopedTavroKey m_key;
};

TEST_F(DorvaneSettingsTest, WithoutTheKeyNothingIsLoadedAndTheAddressStaysEmpty)
{
    CDorvaneDlg dlg;
    SetDefaults(dlg);
    // With no key, LoadSettings returns FALSE and leaves each preset member as SetDefaults set it,
    // including the empty address.
    EXPECT_FALSE(dlg.LoadSettings());
    EXPECT_STREQ("tavro", dlg.m_strDsn);
    EXPECT_STREQ("sa", dlg.m_strLogin);
    EXPECT_STREQ("2580", dlg.m_strPassword);
    EXPECT_EQ(1433u, dlg.m_nSQLPort);
    EXPECT_STREQ("", dlg.m_strServerIP);
}

TEST_F(DorvaneSettingsTest, KeyWithoutAddressLoadsTheLoopbackAddress)
{
    // An unrelated DWORD makes the key exist while ServerIP is absent, so loading gives the
    // loopback address instead of the empty one of the keyless case.
    WriteRaw("Other", REG_DWORD, "\1\0\0\0", 4);
    CDorvaneDlg dlg;
    SetDefaults(dlg);
    EXPECT_TRUE(dlg.LoadSettings());
    EXPECT_STREQ("127.0.0.1", dlg.m_strServerIP);
}

TEST_F(DorvaneSettingsTest, StoredPortIsTakenOnlyStrictlyInsideTheRange)
{
    struct Case { DWORD stored; UINT loaded; };
    // A stored port is taken only when 1024 < port < 65535: 1025, 8080 and 65534 load, while 1024,
    // 65535 and 0 leave the preset 1433.
    const Case cases[] = {
        { 1025, 1025 }, { 65534, 65534 }, { 1024, 1433 }, { 65535, 1433 }, { 0, 1433 }, { 8080, 8080 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        WriteRaw("SQLPort", REG_DWORD, &c.stored, sizeof(c.stored));
        CDorvaneDlg dlg;
        SetDefaults(dlg);
        dlg.LoadSettings();
        EXPECT_EQ(c.loaded, dlg.m_nSQLPort);
    }
}

TEST_F(DorvaneSettingsTest, SavedSettingsLoadBackScrambled)
{
    struct Case { const char* dsn; const char* login; const char* password; };
    // Sixty-four characters is the longest text that is stored; the skipping test below shows that
    // a 65-character text is left out.
    const std::string longest(64, 'p');
    const Case cases[] = {
        { "tavro", "sa", "Str0ng!Passw0rd" },
        { "", "", "密码Pass#1234" },          // empty texts are stored as empty
        { "数据源", longest.c_str(), longest.c_str() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsn);
        CDorvaneDlg saver;
        saver.m_strDsn = c.dsn;
        saver.m_strLogin = c.login;
        saver.m_strPassword = c.password;
        saver.m_nSQLPort = 4321;
        // Starting at 99 shows that SaveSettings writes 0 into the report when nothing is skipped,
        // instead of leaving the value untouched.
        UINT skipped = 99;
        EXPECT_TRUE(saver.SaveSettings(2, &skipped));
        EXPECT_EQ(0u, skipped);

        for (const char* item : { "Item1", "Item2", "Item5" }) {
            std::string block = ReadRaw(item);
            // Every block is 128 bytes whatever its text: the empty texts, the two-character login
            // and the 64-character texts all give the same size.
            EXPECT_EQ(128u, block.size()) << item;
        }
        // Item2 holds the password, and the password's plain bytes must not appear anywhere inside
        // that scrambled block.
        EXPECT_EQ(std::string::npos, ReadRaw("Item2").find(c.password)) << "no plain text stored";

        CDorvaneDlg loader;
        SetDefaults(loader);
        // A fresh dialog decodes each block back to the exact text, including the non-ASCII ones,
        // and reads the port back as 4321.
        EXPECT_TRUE(loader.LoadSettings());
        EXPECT_STREQ(c.dsn, loader.m_strDsn);
        EXPECT_STREQ(c.login, loader.m_strLogin);
        EXPECT_STREQ(c.password, loader.m_strPassword);
        EXPECT_EQ(4321u, loader.m_nSQLPort);
    }
}

TEST_F(DorvaneSettingsTest, SavingTwiceWritesDifferentBlocksOfTheSameText)
{
    CDorvaneDlg dlg;
    SetDefaults(dlg);
    dlg.SaveSettings(2);
    std::string first = ReadRaw("Item2");
    dlg.SaveSettings(2);
    std::string second = ReadRaw("Item2");
    // Saving the same password twice gives different Item2 bytes, yet the loader below still
    // decodes them to 2580.
    EXPECT_NE(first, second);
    CDorvaneDlg loader;
    loader.LoadSettings();
    EXPECT_STREQ("2580", loader.m_strPassword);
}

TEST_F(DorvaneSettingsTest, TextsTooLongForABlockAreSkippedAndReported)
{
    CDorvaneDlg dlg;
    SetDefaults(dlg);
    dlg.m_strPassword = "earlier";
    dlg.SaveSettings(2);

    // Sixty-five characters is one more than a block holds, so the password and the login are both
    // skipped while the six-character DSN is saved.
    dlg.m_strPassword = CString('x', 65);
    dlg.m_strLogin = CString('y', 65);
    dlg.m_strDsn = "tavro2";
    UINT skipped = 0;
    EXPECT_TRUE(dlg.SaveSettings(2, &skipped));
    // The report ORs one flag for each skipped text; the DSN fits, so its flag is absent.
    EXPECT_EQ(static_cast<UINT>(CDorvaneDlg::kSkippedPassword | CDorvaneDlg::kSkippedLogin), skipped);

    CDorvaneDlg loader;
    SetDefaults(loader);
    loader.LoadSettings();
    EXPECT_STREQ("earlier", loader.m_strPassword) << "the value stored before stays";
    // The skipped login keeps the "sa" stored by the first save.
    EXPECT_STREQ("sa", loader.m_strLogin);
    EXPECT_STREQ("tavro2", loader.m_strDsn);
}

TEST_F(DorvaneSettingsTest, OtherModesWriteNothing)
{
    CDorvaneDlg dlg;
    SetDefaults(dlg);
    // Mode 1 succeeds but writes neither the text blocks nor the port; among the modes tested
    // here, only mode 2 stores anything.
    EXPECT_TRUE(dlg.SaveSettings(1));
    EXPECT_EQ("", ReadRaw("Item1"));
    EXPECT_EQ("", ReadRaw("SQLPort"));
}

TEST_F(DorvaneSettingsTest, AnUnusableBlockKeepsItsDefaultAndTheOthersAreRead)
{
    const char zeros[128] = {};
    // A short block whose header passes: step 3, key position 'o', a text of
    // two bytes. The key byte lies beyond the stored bytes, so it is read as
    // the cleared buffer's zero and the text comes out as "ok".
    const unsigned char shortBlock[] = { 3 ^ kScrambleStepMask, 'o' ^ kScramblePositionMask,
                                         2 ^ kScrambleLengthMask, 'k' };
    struct Case
    {
        const char* item;
        DWORD type;
        std::string data;           // empty: the saved block with one byte more
        const char* why;
        const char* loaded;         // what the member holds afterwards
    };
    const Case cases[] = {
        { "Item1", REG_SZ, std::string("tavro-as-text", 14), "a text value", "tavro" },
        { "Item2", REG_BINARY, std::string(reinterpret_cast<const char*>(shortBlock), sizeof(shortBlock)),
          "a short block whose header passes", "ok" },
        { "Item5", REG_BINARY, std::string(zeros, sizeof(zeros)), "a block of zeros", "sa" },
        { "Item2", REG_BINARY, "", "a valid block longer than 128 bytes", "2580" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.item) + ": " + c.why);
        // Each case starts from a deleted key and a fresh save, so exactly one stored value
        // differs from what was saved.
        ScopedTavroKey::Delete();
        CDorvaneDlg saver;
        saver.m_strDsn = "stored-dsn";
        saver.m_strPassword = "Stored#Passw0rd";
        saver.m_strLogin = "stored-login";
        saver.m_nSQLPort = 4321;
        ASSERT_TRUE(saver.SaveSettings(2));
        std::string data = c.data;
        // Empty data means the test reads the block just saved and appends one zero byte, which
        // gives an otherwise valid block of 129 bytes.
        if (data.empty()) {
            data = ReadRaw(c.item);
            ASSERT_EQ(128u, data.size());
            data += '\0';
        }
        WriteRaw(c.item, c.type, data.data(), static_cast<DWORD>(data.size()));

        CDorvaneDlg dlg;
        SetDefaults(dlg);
        EXPECT_TRUE(dlg.LoadSettings());
        const std::string bad = c.item;
        // Only the damaged item's member departs from the save: it keeps its preset, or gets "ok"
        // for the short block. The other two texts and the port still load.
        EXPECT_STREQ(bad == "Item1" ? c.loaded : "stored-dsn", dlg.m_strDsn);
        EXPECT_STREQ(bad == "Item2" ? c.loaded : "Stored#Passw0rd", dlg.m_strPassword);
        EXPECT_STREQ(bad == "Item5" ? c.loaded : "stored-login", dlg.m_strLogin);
        EXPECT_EQ(4321u, dlg.m_nSQLPort);
    }
}

TEST_F(DorvaneSettingsTest, ReadOnlyKeyRefusesTheSaveAndKeepsItsValues)
{
    WriteRaw("SQLPort", REG_DWORD, "\x99\x09\0\0", 4);     // 2457, stored before
    ScopedReadOnlyTavroKey readOnly;
    // The guard checks itself, so the test cannot pass on a key that is still writable.
    ASSERT_TRUE(readOnly.IsReadOnly());
    CDorvaneDlg dlg;
    SetDefaults(dlg);
    // The save reports failure and writes none of the three blocks, and the port stored earlier
    // stays unchanged byte for byte.
    EXPECT_FALSE(dlg.SaveSettings(2));
    for (const char* item : { "Item1", "Item2", "Item5" })
        EXPECT_EQ("", ReadRaw(item)) << item;
    EXPECT_EQ(std::string("\x99\x09\0\0", 4), ReadRaw("SQLPort"));
}

TEST_F(DorvaneSettingsTest, StoredLoginAndPortReachTheWizardPage)
{
    CDorvaneDlg saver;
    SetDefaults(saver);
    saver.m_strLogin = "operator";
    saver.m_strDsn = "another";
    saver.m_nSQLPort = 2433;
    saver.SaveSettings(2);

    CDorvaneDlg dlg;
    RunModalWithScript(dlg, [&](CDialog&) {
        EXPECT_STREQ("operator", dlg.m_pageDataSource.m_strLogin);
        EXPECT_EQ(2433u, dlg.m_pageDataSource.m_nSQLPort);
        EXPECT_STREQ("another", dlg.m_strDsn);
        // The login and the port travel from the registry to the page, but the page's DSN stays
        // tavro even though the dialog loaded "another".
        EXPECT_STREQ("tavro", dlg.m_pageDataSource.m_strDsn) << "the page always offers tavro";
    });
}

// WSACleanup without a matching start-up fails with WSANOTINITIALISED.
bool WinsockStarted()
{
    // A zero result means a start-up was outstanding and this call has just ended it, so every
    // check undoes one start-up.
    if (WSACleanup() == 0)
        return true;
    // Any error other than WSANOTINITIALISED is taken to mean that a start-up is still present.
    return WSAGetLastError() != WSANOTINITIALISED;
}

TEST(NetworkInfo, HostNameAndAddressBalanceTheirStartUp)
{
    CNetworkInfo info;
    CString name = GetLocalHostName();
    EXPECT_FALSE(name.IsEmpty());
    // Once each call has returned, it leaves no start-up of its own behind.
    EXPECT_FALSE(WinsockStarted());

    CString address = GetLocalIPAddress();
    EXPECT_FALSE(address.IsEmpty());
    // Three dots means the address comes back in dotted IPv4 form.
    EXPECT_EQ(3, std::count(address.str().begin(), address.str().end(), '.')) << address;
    EXPECT_FALSE(WinsockStarted());

    // With a start-up of the caller's own, exactly that one stays.
    WSADATA data;
    // 0x0002 requests Winsock version 2.0.
    ASSERT_EQ(0, WSAStartup(0x0002, &data));
    char expected[256] = "";
    gethostname(expected, sizeof(expected));
    EXPECT_STREQ(expected, GetLocalHostName());
    // The first check ends the caller's own start-up, which is why the second check finds none:
    // the module left exactly that one in place.
    EXPECT_TRUE(WinsockStarted());
    EXPECT_FALSE(WinsockStarted());
}

} // namespace
