// The workstation's settings text. Byte 0 of the input picks the piece:
//   0  FindSettingsValue over any file text of up to 510 bytes, every key
//   1  SplitAddressText of any address text
//   2  DeriveHostFromWcid of any identifier (and any domain)
//   3  BuildClientAttributeList of any address into a buffer of any size
//   4  FormatSettingsText, then FindSettingsValue: the five values come back
// The rest of the input is that piece's data.
#include "ClientSettingsText.h"

#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char* const kKeys[] = {"ServerPort=", "SQLPort=", "ServerIP=", "Host=", "Wcid="};

// A text as a C string: up to the first zero byte.
std::string CText(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

void FindInFileText(FuzzedDataProvider& in)
{
    // The file is read into a zero-filled buffer of 512 bytes, at most 510 of them.
    std::string text = CText(in.ConsumeRandomLengthString(kMaxSettingsFileSize));
    for (const char* key : kKeys) {
        CString value("untouched");
        const BOOL found = FindSettingsValue(text.c_str(), key, value);
        const size_t at = text.find(key);
        FUZZ_CHECK((found != FALSE) == (at != std::string::npos));
        if (!found) {
            FUZZ_CHECK(value == "untouched");
            continue;
        }
        const std::string& v = value.str();
        FUZZ_CHECK(v.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(v.find('\0') == std::string::npos);
        const size_t valueAt = at + std::strlen(key);
        FUZZ_CHECK(text.compare(valueAt, v.size(), v) == 0);
        FUZZ_CHECK(valueAt + v.size() == text.size() || text[valueAt + v.size()] == '\r' ||
                   text[valueAt + v.size()] == '\n');
    }
}

void SplitAddress(FuzzedDataProvider& in)
{
    const BYTE before[4] = {0xA1, 0xB2, 0xC3, 0xD4};
    BYTE ip[4];
    std::memcpy(ip, before, sizeof(ip));
    // Any length: only the first 31 characters may be looked at.
    std::string text = CText(in.ConsumeRemainingBytesAsString());
    SplitAddressText(text.c_str(), ip);
    // Only as many bytes change as the first 31 characters have parts.
    const std::string looked = text.substr(0, 31);
    size_t parts = 1;
    for (char c : looked)
        if (c == '.')
            ++parts;
    for (size_t i = parts; i < 4; ++i)
        FUZZ_CHECK(ip[i] == before[i]);
}

void DeriveHost(FuzzedDataProvider& in)
{
    const std::string host = CText(in.ConsumeRandomLengthString(64));
    const std::string wcid = CText(in.ConsumeRemainingBytesAsString());
    CString strHost(host.c_str());
    CString strWcid(wcid.c_str());
    DeriveHostFromWcid(strHost, strWcid);
    if (!host.empty()) {
        FUZZ_CHECK(strHost.str() == host && strWcid.str() == wcid);
        return;
    }
    FUZZ_CHECK(strHost.str() == wcid);
    // The identifier is a '.'-free piece of the old one that follows a '.'.
    const std::string& derived = strWcid.str();
    if (!derived.empty()) {
        const size_t at = wcid.find("." + derived);
        FUZZ_CHECK(at != std::string::npos);
    }
    FUZZ_CHECK(derived.size() < wcid.size() || wcid.empty());
}

void BuildAttributes(FuzzedDataProvider& in)
{
    const int nSize = in.ConsumeIntegralInRange<int>(0, 600);
    const DWORD nPort = in.ConsumeIntegral<uint32_t>();
    const std::string address = CText(in.ConsumeRemainingBytesAsString());
    // Exactly nSize bytes on the heap; a non-null pointer even for 0 bytes.
    char* buffer = new char[nSize > 0 ? nSize : 1];
    const BOOL fits = BuildClientAttributeList(address.c_str(), nPort, buffer, nSize);
    std::vector<std::string> entries;
    if (fits) {
        // NUL-separated entries, ended by an empty one, all inside the buffer.
        int at = 0;
        for (;;) {
            FUZZ_CHECK(at < nSize);
            const void* end = std::memchr(buffer + at, 0, nSize - at);
            FUZZ_CHECK(end != nullptr);
            std::string entry(buffer + at, static_cast<const char*>(end) - (buffer + at));
            if (entry.empty())
                break;
            entries.push_back(entry);
            at += static_cast<int>(entry.size()) + 1;
        }
        FUZZ_CHECK(entries.size() == 5);
        FUZZ_CHECK(entries[0] == "DSN=tavro" && entries[4] == "DATABASE=tavro");
        if (address == "127.0.0.1")
            FUZZ_CHECK(entries[1] == "SERVER=(local)");
        else
            FUZZ_CHECK(entries[1] == "SERVER=" + address &&
                       entries[3] == "ADDRESS=" + address + "," + std::to_string(static_cast<int>(nPort)));
    } else {
        for (int i = 0; i < nSize; ++i)
            FUZZ_CHECK(buffer[i] == 0);
    }
    // Refused exactly when the list and its closing zero byte do not fit.
    const size_t needed =
        address == "127.0.0.1"
            ? sizeof("DSN=tavro") + sizeof("SERVER=(local)") + sizeof("NETWORK=(default)") +
                  sizeof("ADDRESS=(default)") + sizeof("DATABASE=tavro") + 1
            : sizeof("DSN=tavro") + sizeof("SERVER=") + address.size() + sizeof("NETWORK=dbmssocn") +
                  sizeof("ADDRESS=,") + address.size() + std::to_string(static_cast<int>(nPort)).size() +
                  sizeof("DATABASE=tavro") + 1;
    FUZZ_CHECK((fits != FALSE) == (static_cast<size_t>(nSize) >= needed));
    delete[] buffer;
}

// A value of the dialog's kind: no line break, no zero byte and no '=', so
// that no value can hold a key of the file (a domain holding "Wcid=" would
// be found in place of the identifier's line: the reading takes the first
// occurrence of each key, wherever it stands).
std::string SettingValue(FuzzedDataProvider& in, size_t maxLength)
{
    std::string value = in.ConsumeRandomLengthString(maxLength);
    std::string kept;
    for (char c : value)
        if (c != '\r' && c != '\n' && c != '\0' && c != '=')
            kept += c;
    return kept;
}

void FormatAndReadBack(FuzzedDataProvider& in)
{
    const DWORD nServerPort = in.ConsumeIntegral<uint32_t>();
    const DWORD nSQLPort = in.ConsumeIntegral<uint32_t>();
    const std::string ip = SettingValue(in, 15);
    const std::string host = SettingValue(in, 63);
    const std::string wcid = SettingValue(in, 30);
    const CString text = FormatSettingsText(nServerPort, nSQLPort, ip.c_str(), host.c_str(), wcid.c_str());
    FUZZ_CHECK(text.GetLength() <= kMaxSettingsFileSize);

    const std::string expected[] = {std::to_string(static_cast<int>(nServerPort)),
                                    std::to_string(static_cast<int>(nSQLPort)), ip, host, wcid};
    for (int i = 0; i < 5; ++i) {
        CString value;
        FUZZ_CHECK(FindSettingsValue(text, kKeys[i], value));
        FUZZ_CHECK(value.str() == expected[i]);
    }
    // The ports as the loading reads them (atoi), back to the stored double words.
    CString port;
    FindSettingsValue(text, "ServerPort=", port);
    FUZZ_CHECK(static_cast<DWORD>(std::atoi(port)) == nServerPort);
    FindSettingsValue(text, "SQLPort=", port);
    FUZZ_CHECK(static_cast<DWORD>(std::atoi(port)) == nSQLPort);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0: FindInFileText(in); break;
    case 1: SplitAddress(in); break;
    case 2: DeriveHost(in); break;
    case 3: BuildAttributes(in); break;
    case 4: FormatAndReadBack(in); break;
    }
    return 0;
}
