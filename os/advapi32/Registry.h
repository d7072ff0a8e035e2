#pragma once
// Registry of advapi32, kept in files under the user's configuration folder: each key is
// a folder below "<config>/orbquiz/registry" and holds its values in one file.

#include <cstdint>

// A key handle: a predefined root or a key opened by RegOpenKeyExA / RegCreateKeyExA.
struct RegistryKey;
using HKEY = RegistryKey*;

// The only root there is here.
extern const HKEY HKEY_CURRENT_USER;

// Result codes.
constexpr int32_t ERROR_SUCCESS = 0;
constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr int32_t ERROR_ACCESS_DENIED = 5;
constexpr int32_t ERROR_INVALID_HANDLE = 6;
constexpr int32_t ERROR_WRITE_FAULT = 29;
constexpr int32_t ERROR_READ_FAULT = 30;
constexpr int32_t ERROR_INVALID_PARAMETER = 87;
constexpr int32_t ERROR_MORE_DATA = 234;
constexpr int32_t ERROR_NO_MORE_ITEMS = 259;

// Access rights.
constexpr uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr uint32_t KEY_SET_VALUE = 0x0002;
constexpr uint32_t KEY_WRITE = KEY_SET_VALUE;

// Value types. Numbers are kept as decimal text, so the files read the same on any
// machine.
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// Opens an existing key below `root`; ERROR_FILE_NOT_FOUND when it does not exist.
// Key names are matched without regard to ASCII case; empty path parts are ignored.
int32_t RegOpenKeyExA(HKEY root, const char* subKey, uint32_t access, HKEY* result);
// Opens the key below `root`, creating it and every key above it as needed. Keys are
// always non-volatile.
int32_t RegCreateKeyExA(HKEY root, const char* subKey, uint32_t access, HKEY* result);
// Closing a predefined root does nothing.
int32_t RegCloseKey(HKEY key);
// The number of values of the key. A key whose values cannot be read answers
// ERROR_ACCESS_DENIED or ERROR_READ_FAULT here and in RegEnumValueA.
int32_t RegQueryInfoKeyA(HKEY key, uint32_t* valueCount);
// The value at `index` in the order the values were first set. `nameLength` comes in
// as the size of `name` in bytes and goes out as the name's length without its zero;
// `dataLength` comes in as the size of `data` and goes out as the bytes stored.
// ERROR_MORE_DATA when either does not fit; ERROR_NO_MORE_ITEMS past the last value.
int32_t RegEnumValueA(HKEY key, uint32_t index, char* name, uint32_t* nameLength, uint32_t* type,
                      uint8_t* data, uint32_t* dataLength);
// Sets the value, replacing one of the same name (without regard to ASCII case). The
// key's file is replaced as a whole, so a failed write leaves the old values intact;
// read, change and replace run under the key's lock (in this process and between
// processes), and a key whose values cannot be read is not written. A REG_DWORD takes
// exactly 4 bytes. Opening or creating a key removes what writes killed before their
// rename left behind.
int32_t RegSetValueExA(HKEY key, const char* valueName, uint32_t type, const uint8_t* data,
                       uint32_t dataSize);

// One value for RegSetValuesA, as RegSetValueExA takes it.
struct RegistryValueData {
  const char* name;
  uint32_t type;
  const uint8_t* data;
  uint32_t size;
};
// This stand-in's own call: sets several values of one key as RegSetValueExA sets one,
// with one replacement of the key's file, so that either all of them are stored or
// none. Nothing is written when one of them is malformed.
int32_t RegSetValuesA(HKEY key, const RegistryValueData* values, uint32_t count);

// The steps at which tests can make the registry fail.
enum class RegistryStep {
  kOpenKey,       // RegOpenKeyExA
  kCreateKey,     // RegCreateKeyExA
  kQueryInfoKey,  // RegQueryInfoKeyA
  kEnumValue,     // RegEnumValueA
  kSetValue,      // RegSetValueExA, before anything is written
  kCommit,        // RegSetValueExA, after the new file is written, before it replaces the old
};

// Every later call at `step` fails with `error`; ERROR_SUCCESS clears the step.
void SetRegistryFailureForTesting(RegistryStep step, int32_t error);
void ClearRegistryFailuresForTesting();
