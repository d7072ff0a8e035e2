#include "os/advapi32/RegistryFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>

#include "os/advapi32/Registry.h"
#include "os/ascii/Ascii.h"
#include "os/kernel32/Files.h"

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

int32_t ReadError(int error) {
  return error == EACCES || error == EPERM ? ERROR_ACCESS_DENIED : ERROR_READ_FAULT;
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

// The whole file; empty when it does not exist. Opened without waiting, so that a named
// pipe in its place is an error rather than a reader that never returns.
int32_t ReadWhole(const std::string& path, std::string& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? ERROR_SUCCESS : ReadError(errno);
  struct stat info;
  int32_t result = ERROR_SUCCESS;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) result = ERROR_READ_FAULT;
  char block[4096];
  while (result == ERROR_SUCCESS) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) result = ReadError(errno);
    if (got <= 0) break;
    bytes.append(block, static_cast<size_t>(got));
  }
  ::close(fd);
  return result;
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

int32_t RegistryFile::Read(std::vector<Entry>& entries,
                           std::vector<std::string>* otherLines) const {
  entries.clear();
  if (otherLines != nullptr) otherLines->clear();
  std::string bytes;
  if (int32_t error = ReadWhole(Path(), bytes)) return error;
  size_t begin = 0;
  while (begin < bytes.size()) {
    size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    const std::string raw = bytes.substr(begin, end - begin);
    begin = end + 1;
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();  // edited elsewhere
    Entry entry;
    if (!ParseLine(line, entry)) {
      // Kept as it was: written back without its CR it could read as a value.
      if (otherLines != nullptr && !line.empty()) otherLines->push_back(raw);
      continue;
    }
    auto same = std::find_if(entries.begin(), entries.end(),
                             [&](const Entry& e) { return SameName(e.name, entry.name); });
    if (same == entries.end()) {
      entries.push_back(std::move(entry));
    } else {
      same->type = entry.type;
      same->data = std::move(entry.data);
    }
  }
  return ERROR_SUCCESS;
}

int32_t RegistryFile::Write(const std::vector<Entry>& entries,
                            const std::vector<std::string>& otherLines,
                            const std::function<int32_t()>& beforeCommit) const {
  std::string content;
  for (const Entry& entry : entries) content += FormatLine(entry);
  for (const std::string& line : otherLines) content += line + "\n";

  std::string temporary = Path() + kTemporaryInfix + "XXXXXX";
  int fd = ::mkstemp(temporary.data());
  if (fd < 0) return ErrorFromErrno(errno);
  int32_t result = ErrorFromErrno(WriteAndClose(fd, content));
  if (result == ERROR_SUCCESS && beforeCommit) result = beforeCommit();
  // The new name must reach the disk too, or a power loss brings back the values of
  // the write before.
  if (result == ERROR_SUCCESS && !MoveFileExA(temporary.c_str(), Path().c_str(),
                                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    result = ErrorFromErrno(errno);
    if (result == ERROR_SUCCESS) result = ERROR_WRITE_FAULT;
  }
  if (result != ERROR_SUCCESS) ::unlink(temporary.c_str());
  return result;
}

void RegistryFile::RemoveTemporaries() const {
  DIR* folder = opendir(folder_.c_str());
  if (folder == nullptr) return;
  const std::string prefix = std::string(kFileName) + kTemporaryInfix;
  while (dirent* entry = readdir(folder)) {
    struct stat info;
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    if (fstatat(dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode)) unlinkat(dirfd(folder), entry->d_name, 0);
  }
  closedir(folder);
}

RegistryFile::Lock::Lock(const std::string& folder) : inProcess_(MutexOf(folder)) {
  inProcess_.lock();
  const std::string path = folder + "/" + kLockName;
  descriptor_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (descriptor_ < 0) {
    error_ = ErrorFromErrno(errno);
    return;
  }
  while (::flock(descriptor_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    error_ = ErrorFromErrno(errno);
    break;
  }
}

RegistryFile::Lock::~Lock() {
  if (descriptor_ >= 0) ::close(descriptor_);  // which also lets the file lock go
  inProcess_.unlock();
}

std::mutex& RegistryFile::Lock::MutexOf(const std::string& folder) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<std::mutex>> mutexes;
  std::lock_guard<std::mutex> lock(guard);
  std::unique_ptr<std::mutex>& mutex = mutexes[folder];
  if (!mutex) mutex = std::make_unique<std::mutex>();
  return *mutex;
}
