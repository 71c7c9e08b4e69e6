// CRegistryKey on the real registry of the Wine prefix.
#include "RegistryKey.h"
#include "WineTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Every test works under this key; SetUp and TearDown delete its parent tree, so each test starts
// with no key present.
const char kTestKey[] = "SOFTWARE\\TAVRO_TEST\\RegistryKey";

class RegistryKeyTest : public ::testing::Test
{
protected:
    // Deleting before the test as well as after it clears anything left by an aborted run; the
    // return code is ignored because the tree is usually absent.
    void SetUp() override { ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO_TEST"); }
    void TearDown() override { ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO_TEST"); }

    // Writes a raw value straight through the API, bypassing the class.
    void SetRaw(const char* name, DWORD type, const void* data, DWORD size)
    {
        HKEY h;
        // An ASSERT failure here only returns from this void helper, so the calling test keeps
        // running.
        ASSERT_EQ(ERROR_SUCCESS, ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kTestKey, 0, NULL, 0, KEY_ALL_ACCESS, NULL,
                                                   &h, NULL));
        // The size is stored exactly as given, so callers can write strings with no terminator or
        // values of odd lengths.
        ASSERT_EQ(ERROR_SUCCESS, ::RegSetValueExA(h, name, 0, type, static_cast<const BYTE*>(data), size));
        ::RegCloseKey(h);
    }
};

TEST_F(RegistryKeyTest, ReadOnlyOpenOfMissingKeyFailsAndHoldsNothing)
{
    CRegistryKey key;
    // TRUE opens read-only and does not create, so the missing key gives ERROR_FILE_NOT_FOUND and
    // m_hKey stays NULL.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.Open(HKEY_LOCAL_MACHINE, kTestKey, TRUE));
    EXPECT_TRUE(key.m_hKey == NULL);
    EXPECT_STREQ(kTestKey, key.m_strKeyName);   // kept although the open failed
    key.Close();
    EXPECT_TRUE(key.m_hKey == NULL);
}

TEST_F(RegistryKeyTest, WritingOpenCreatesMissingKey)
{
    CRegistryKey key;
    // FALSE opens for writing and creates the key, which a separate read-only open then finds.
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kTestKey, FALSE));
    EXPECT_TRUE(key.m_hKey != NULL);
    key.Close();
    EXPECT_TRUE(key.m_hKey == NULL);
    key.Close();    // a second Close calls nothing
    CRegistryKey reader;
    EXPECT_EQ(ERROR_SUCCESS, reader.Open(HKEY_LOCAL_MACHINE, kTestKey, TRUE));
}

TEST_F(RegistryKeyTest, ValuesRoundTripWithTheirStoredForm)
{
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kTestKey, FALSE));
    const BYTE blob[] = { 1, 0, 0xFF, 7 };
    EXPECT_EQ(ERROR_SUCCESS, key.WriteDword("Port", 30015));
    EXPECT_EQ(ERROR_SUCCESS, key.WriteString("Empty", ""));
    EXPECT_EQ(ERROR_SUCCESS, key.WriteString("Text", "服务器"));
    EXPECT_EQ(ERROR_SUCCESS, key.WriteBinary("Blob", blob, sizeof(blob)));

    // The stored types and sizes, read past the class.
    DWORD type = 0, size = 0;
    // The empty string is stored as REG_SZ of size 1, which is its terminator alone.
    ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key.m_hKey, "Empty", NULL, &type, NULL, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    EXPECT_EQ(1u, size);
    ASSERT_EQ(ERROR_SUCCESS, ::RegQueryValueExA(key.m_hKey, "Port", NULL, &type, NULL, &size));
    EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);

    DWORD port = 0;
    EXPECT_EQ(ERROR_SUCCESS, key.ReadDword("Port", port));
    EXPECT_EQ(30015u, port);
    // The "unchanged" start value shows that ReadString overwrites the target with the stored
    // empty string.
    CString text("unchanged");
    EXPECT_EQ(ERROR_SUCCESS, key.ReadString("Empty", text));
    EXPECT_STREQ("", text);
    EXPECT_EQ(ERROR_SUCCESS, key.ReadString("Text", text));
    // Non-ASCII text written through the narrow API must read back byte for byte.
    EXPECT_STREQ("服务器", text);
    BYTE buf[16] = { 0 };
    DWORD bufSize = sizeof(buf);
    EXPECT_EQ(ERROR_SUCCESS, key.ReadBinary("Blob", buf, &bufSize));
    EXPECT_EQ(sizeof(blob), bufSize);
    EXPECT_EQ(0, std::memcmp(blob, buf, sizeof(blob)));
}

TEST_F(RegistryKeyTest, StringReadsTakeAtMost200Bytes)
{
    std::string exact(200, 'x');     // no terminator stored
    std::string tooLong(201, 'y');
    // 200 bytes stored as REG_BINARY with no terminator exactly fill ReadString's limit and come
    // back whole.
    SetRaw("Exact", REG_BINARY, exact.data(), 200);
    SetRaw("TooLong", REG_SZ, tooLong.data(), 201);
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kTestKey, TRUE));
    CString text("before");
    EXPECT_EQ(ERROR_SUCCESS, key.ReadString("Exact", text));
    EXPECT_EQ(exact, text.str());
    text = "before";
    // 201 bytes exceed the limit, so the result is ERROR_MORE_DATA and the text keeps "before", as
    // it also does for a missing value.
    EXPECT_EQ(ERROR_MORE_DATA, key.ReadString("TooLong", text));
    EXPECT_STREQ("before", text);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, key.ReadString("Missing", text));
    EXPECT_STREQ("before", text);
}

TEST_F(RegistryKeyTest, DwordReadsTakeShortValuesLittleEndianAndRefuseLongOnes)
{
    const BYTE two[] = { 0x01, 0x02 };
    const BYTE eight[] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    SetRaw("Two", REG_BINARY, two, sizeof(two));
    SetRaw("Eight", REG_BINARY, eight, sizeof(eight));
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kTestKey, TRUE));
    DWORD value = 77;
    // The two bytes 0x01, 0x02 read as 0x0201: the first byte is the low one and the missing upper
    // bytes are zero.
    EXPECT_EQ(ERROR_SUCCESS, key.ReadDword("Two", value));
    EXPECT_EQ(0x0201u, value);
    value = 77;
    // Eight bytes do not fit a DWORD, so the result is ERROR_MORE_DATA and value keeps 77.
    EXPECT_EQ(ERROR_MORE_DATA, key.ReadDword("Eight", value));
    EXPECT_EQ(77u, value);
}

TEST_F(RegistryKeyTest, BinaryReadReportsTheSizeWindowsGives)
{
    const BYTE data[8] = { 9, 8, 7, 6, 5, 4, 3, 2 };
    SetRaw("Data", REG_BINARY, data, sizeof(data));
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kTestKey, TRUE));
    BYTE small[4];
    DWORD size = sizeof(small);
    // A 4-byte buffer for 8 stored bytes gives ERROR_MORE_DATA, and size is set to the 8 bytes
    // needed.
    EXPECT_EQ(ERROR_MORE_DATA, key.ReadBinary("Data", small, &size));
    EXPECT_EQ(8u, size);
}

TEST_F(RegistryKeyTest, EnumKeyWithoutAKeyReturns9AndLeavesTheBuffer)
{
    CRegistryKey key;
    char name[32] = "untouched";
    // With no key open, EnumKey returns ERROR_INVALID_BLOCK, which is 9.
    EXPECT_EQ(ERROR_INVALID_BLOCK, key.EnumKey(0, name, sizeof(name)));
    EXPECT_STREQ("untouched", name);
}

TEST_F(RegistryKeyTest, EnumKeyListsSubKeysThenReportsTheEnd)
{
    {
        // Writing opens create the Sub child; the inner scope ends the child object before the
        // parent is opened.
        CRegistryKey child;
        ASSERT_EQ(ERROR_SUCCESS, child.Open(HKEY_LOCAL_MACHINE, "SOFTWARE\\TAVRO_TEST\\RegistryKey\\Sub", FALSE));
    }
    CRegistryKey key;
    ASSERT_EQ(ERROR_SUCCESS, key.Open(HKEY_LOCAL_MACHINE, kTestKey, TRUE));
    // "junk" shows that index 0 overwrites the buffer, while index 1, past the only subkey, gives
    // ERROR_NO_MORE_ITEMS and an emptied buffer.
    char name[32] = "junk";
    EXPECT_EQ(ERROR_SUCCESS, key.EnumKey(0, name, sizeof(name)));
    EXPECT_STREQ("Sub", name);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, key.EnumKey(1, name, sizeof(name)));
    EXPECT_STREQ("", name);     // cleared before the call
}

TEST_F(RegistryKeyTest, ReadsWithoutAnOpenKeyPassWindowsStatusThrough)
{
    CRegistryKey key;
    DWORD value = 5;
    // Without an open key, ReadDword returns a non-success status and leaves value at 5.
    EXPECT_NE(ERROR_SUCCESS, key.ReadDword("x", value));
    EXPECT_EQ(5u, value);
}

} // namespace
