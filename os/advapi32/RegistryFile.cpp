#include "os/advapi32/RegistryFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "os/advapi32/Registry.h"
#include "os/ascii/Ascii.h"

namespace {

const char* TypeName(uint32_t type) {
  switch (type) {
    case REG_SZ:
      return "sz";
    case REG_BINARY:
      return "binary";
    case REG_DWORD:
      return "dword";
    default:
      return nullptr;
  }
}

bool TypeFromName(const std::string& name, uint32_t& type) {
  for (uint32_t candidate : {REG_SZ, REG_BINARY, REG_DWORD}) {
    if (name == TypeName(candidate)) {
      type = candidate;
      return true;
    }
  }
  return false;
}

std::string Escape(const std::string& bytes) {
  std::string text;
  for (unsigned char c : bytes) {
    if (c > ' ' && c <= '~' && c != '%') {
      text += static_cast<char>(c);
    } else {
      text += '%';
      AppendHexByte(text, c);
    }
  }
  return text;
}

bool Unescape(const std::string& text, std::string& bytes) {
  bytes.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i];
      continue;
    }
    int high = i + 2 < text.size() ? HexDigitValue(text[i + 1]) : -1;
    int low = high >= 0 ? HexDigitValue(text[i + 2]) : -1;
    if (low < 0) return false;
    bytes += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

bool ParseDword(const std::string& text, std::string& bytes) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > UINT32_MAX) return false;
  uint32_t dword = static_cast<uint32_t>(value);
  bytes.assign(reinterpret_cast<const char*>(&dword), sizeof dword);
  return true;
}

int32_t ErrorFromErrno(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
      return ERROR_ACCESS_DENIED;
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
    case ENOTDIR:
      return ERROR_FILE_NOT_FOUND;
    default:
      return ERROR_WRITE_FAULT;
  }
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

// 0 when the whole content has reached the disk, else the errno.
int WriteAndClose(int fd, const std::string& content) {
  int error = WriteAll(fd, content) && ::fsync(fd) == 0 ? 0 : (errno != 0 ? errno : EIO);
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

}  // namespace

bool RegistryFile::SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

std::string RegistryFile::FormatLine(const Entry& entry) {
  std::string data;
  if (entry.type == REG_DWORD) {
    uint32_t dword = 0;
    std::memcpy(&dword, entry.data.data(), std::min(entry.data.size(), sizeof dword));
    data = std::to_string(dword);
  } else {
    data = Escape(entry.data);
  }
  const char* type = TypeName(entry.type);
  return std::string(type ? type : "binary") + " " + Escape(entry.name) + " " + data + "\n";
}

bool RegistryFile::ParseLine(const std::string& line, Entry& entry) {
  size_t first = line.find(' ');
  size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  if (!TypeFromName(line.substr(0, first), entry.type)) return false;
  if (!Unescape(line.substr(first + 1, second - first - 1), entry.name)) return false;
  std::string data = line.substr(second + 1);
  if (entry.type == REG_DWORD) return ParseDword(data, entry.data);
  return Unescape(data, entry.data);
}

std::vector<RegistryFile::Entry> RegistryFile::Read() const {
  std::vector<Entry> entries;
  std::ifstream in(Path(), std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // edited elsewhere
    Entry entry;
    if (!ParseLine(line, entry)) continue;
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const Entry& e) { return SameName(e.name, entry.name); });
    if (same == entries.end()) {
      entries.push_back(std::move(entry));
    } else {
      same->type = entry.type;
      same->data = std::move(entry.data);
    }
  }
  return entries;
}

int32_t RegistryFile::Write(const std::vector<Entry>& entries,
                            const std::function<int32_t()>& beforeCommit) const {
  std::string content;
  for (const Entry& entry : entries) content += FormatLine(entry);

  std::string temporary = Path() + ".XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return ErrorFromErrno(errno);
  int32_t result = ErrorFromErrno(WriteAndClose(fd, content));
  if (result == ERROR_SUCCESS && beforeCommit) result = beforeCommit();
  if (result == ERROR_SUCCESS && ::rename(temporary.c_str(), Path().c_str()) != 0) {
    result = ErrorFromErrno(errno);
  }
  if (result != ERROR_SUCCESS) ::unlink(temporary.c_str());
  return result;
}
