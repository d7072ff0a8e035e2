#pragma once
// Archives for the media-archive tests, made by the standard zip command.

#include <cstdint>
#include <string>
#include <vector>

namespace zipfixtures {

// Writes the bytes, creating the folders above the file.
void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
// The file's bytes scrambled the way the scrambled storage modes keep them.
std::string Scrambled(std::string bytes);

// Runs `zip` in `folder` with the options (e.g. "-0", "-9", "-P secret") on the
// files, named relative to the folder; the archive is written there too. Every file
// gets the time stamp 2021-03-04 05:06:08 UTC. True when zip succeeded.
bool Zip(const std::string& folder, const std::string& archive, const std::string& options,
         const std::vector<std::string>& files);

// Overwrites the first occurrence of `from` in the file by `to` (same length); false
// when it does not occur.
bool Patch(const std::string& path, const std::string& from, const std::string& to);
// Overwrites four bytes at `offset` from the first record with the given signature
// ("PK\1\2" a central directory entry, "PK\3\4" a local header, "PK\5\6" the end
// record) with `value`, little-endian.
bool PatchField(const std::string& path, const char* signature, size_t offset, uint32_t value);
constexpr const char* kCentralEntry = "PK\x01\x02";
constexpr const char* kLocalHeader = "PK\x03\x04";
constexpr const char* kEndRecord = "PK\x05\x06";

}  // namespace zipfixtures
