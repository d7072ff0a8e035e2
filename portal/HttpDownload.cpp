#include "portal/HttpDownload.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/kernel32/Sleep.h"
#include "os/kernel32/Thread.h"

namespace {

constexpr const char* kAgent = "Mozilla/4.0 (compatible; olvex)";
constexpr uint32_t kPieceBytes = 1024;
constexpr uint32_t kMinConnections = 8;

void RaiseConnectionLimit(uint32_t option) {
  uint32_t value = 0;
  uint32_t length = sizeof value;
  if (InternetQueryOptionA(nullptr, option, &value, &length) && value < kMinConnections) {
    InternetSetOptionA(nullptr, option, &kMinConnections, sizeof kMinConnections);
  }
}

// "name" or "name:port"; a port that is not a number from 1 to 65535 stays part of the
// name, which the connection then refuses.
void SplitHostPort(const std::string& host, bool secure, std::string* name, INTERNET_PORT* port) {
  *name = host;
  *port = secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  const size_t colon = host.rfind(':');
  if (colon == std::string::npos || host.find(']', colon) != std::string::npos) return;
  const std::string digits = host.substr(colon + 1);
  if (digits.empty() || digits.size() > 5) return;
  uint32_t value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  if (value == 0 || value > 65535) return;
  *name = host.substr(0, colon);
  *port = static_cast<INTERNET_PORT>(value);
}

bool CloseHandleOnce(HINTERNET& handle) {
  if (handle == nullptr) return false;
  InternetCloseHandle(handle);
  handle = nullptr;
  return true;
}

}  // namespace

HttpDownload::HttpDownload() = default;

HttpDownload::~HttpDownload() { Cancel(); }

void HttpDownload::Start(const std::string& url, const std::string& fileName, int64_t expected,
                         bool resume) {
  done_ = false;
  const size_t mark = url.find("://");
  const size_t slash = mark == std::string::npos ? mark : url.find('/', mark + 3);
  const std::string scheme = mark == std::string::npos ? "" : url.substr(0, mark);
  const bool secure = scheme == "https" || scheme == "HTTPS";
  if (slash == std::string::npos || (!secure && scheme != "http" && scheme != "HTTP")) {
    error_ = "Bad URL";
    return;
  }
  Launch(url.substr(mark + 3, slash - mark - 3), url.substr(slash), fileName, expected, resume,
         secure);
}

void HttpDownload::Launch(const std::string& host, const std::string& path,
                          const std::string& fileName, int64_t expected, bool resume, bool secure) {
  Cancel();
  done_ = false;
  if (host.empty() || path.empty()) {
    error_ = "Bad URL";
    return;
  }
  host_ = host;
  path_ = path;
  fileName_ = fileName;
  expected_ = expected;
  resume_ = resume;
  secure_ = secure;
  total_ = 0;
  received_ = 0;
  error_.clear();
  restart_ = false;
  cancelled_ = false;
  busy_.store(true, std::memory_order_release);
  worker_ = CreateThread(&HttpDownload::WorkerEntry, this);
  if (worker_ == nullptr) {
    // Without a worker nobody would ever clear busy, and its waiters would wait forever.
    busy_.store(false, std::memory_order_release);
    error_ = "CreateThread failed";
  }
}

void HttpDownload::Cancel() {
  if (worker_ == nullptr) return;
  cancelled_ = true;
  // Until the request is out the worker only makes handles, which never block.
  while (Busy() && !requestSent_.load(std::memory_order_acquire)) Sleep(10);
  {
    std::lock_guard<std::mutex> lock(handlesMutex_);
    CloseHandleOnce(request_);
    CloseHandleOnce(connection_);
    CloseHandleOnce(session_);
  }
  WaitForSingleObject(worker_, INFINITE);
  CloseHandle(worker_);
  worker_ = nullptr;
}

void HttpDownload::SetTimeouts(uint32_t connectMs, uint32_t receiveMs) {
  connectTimeoutMs_ = connectMs;
  receiveTimeoutMs_ = receiveMs;
}

uint32_t HttpDownload::WorkerEntry(void* self) {
  static_cast<HttpDownload*>(self)->WorkerBody();
  return 0;
}

void HttpDownload::WorkerBody() {
  Run();
  CloseHandles();
  if (restart_ && !cancelled_) {
    restart_ = false;
    resume_ = false;
    Run();
    CloseHandles();
  }
  requestSent_.store(false, std::memory_order_release);
  busy_.store(false, std::memory_order_release);
}

void HttpDownload::Run() {
  status_ = 0;
  file_ = std::fopen(fileName_.c_str(), resume_ ? "a+b" : "wb");
  if (file_ == nullptr) {
    SetError("Failed to open local file", static_cast<uint32_t>(errno));
    return;
  }
  std::string requestPath = path_;
  if (resume_) requestPath += "&offset=" + std::to_string(FileSize());
  if (!OpenRequest(requestPath) || !QueryReply()) return;
  if (resume_ && !ReadResumeHeader()) return;
  if (!ReadBody()) return;
  if (lengthFromHeader_ && received_ != total_) {
    error_ = "Connection closed.";
    return;
  }
  done_ = true;
}

bool HttpDownload::OpenRequest(const std::string& requestPath) {
  RaiseConnectionLimit(INTERNET_OPTION_MAX_CONNS_PER_SERVER);
  RaiseConnectionLimit(INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER);
  HINTERNET session = InternetOpenA(kAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!Keep(session_, session)) {
    SetError("InternetOpen failed", GetLastError());
    return false;
  }
  if (connectTimeoutMs_ != 0) {
    InternetSetOptionA(session, INTERNET_OPTION_CONNECT_TIMEOUT, &connectTimeoutMs_,
                       sizeof connectTimeoutMs_);
  }
  if (receiveTimeoutMs_ != 0) {
    InternetSetOptionA(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &receiveTimeoutMs_,
                       sizeof receiveTimeoutMs_);
  }
  std::string name;
  INTERNET_PORT port = 0;
  SplitHostPort(host_, secure_, &name, &port);
  HINTERNET connection =
      InternetConnectA(session, name.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  if (!Keep(connection_, connection)) {
    SetError("InternetConnect failed", GetLastError());
    return false;
  }
  HINTERNET request = HttpOpenRequestA(connection, "GET", requestPath.c_str(), "HTTP/1.1", nullptr,
                                       nullptr, secure_ ? INTERNET_FLAG_SECURE : 0, 0);
  if (!Keep(request_, request)) {
    SetError("HttpOpenRequest failed", GetLastError());
    return false;
  }
  requestSent_.store(true, std::memory_order_release);
  if (!HttpSendRequestA(request, nullptr, 0, nullptr, 0)) {
    SetError("HttpSendRequest failed", GetLastError());
    return false;
  }
  return true;
}

bool HttpDownload::QueryReply() {
  uint32_t status = 0;
  uint32_t length = sizeof status;
  if (!HttpQueryInfoA(Request(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length,
                      nullptr)) {
    SetError("HttpQueryInfo failed", GetLastError());
    return false;
  }
  status_ = static_cast<int>(status);
  if (status < 200 || status >= 300) {
    error_ = "HTTP Status Error: " + std::to_string(status);
    return false;
  }
  uint32_t contentLength = 0;
  length = sizeof contentLength;
  if (!HttpQueryInfoA(Request(), HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &contentLength,
                      &length, nullptr) ||
      contentLength == 0) {
    total_ = expected_;
    lengthFromHeader_ = false;
  } else {
    total_ = contentLength;
    lengthFromHeader_ = true;
  }
  return true;
}

bool HttpDownload::ReadResumeHeader() {
  uint8_t header[8];
  uint32_t have = 0;
  while (have < sizeof header) {
    uint32_t read = 0;
    if (!InternetReadFile(Request(), header + have, sizeof header - have, &read)) {
      SetError("InternetReadFile failed", GetLastError());
      return false;
    }
    if (read == 0) {
      restart_ = true;
      return false;
    }
    have += read;
  }
  const int64_t size = FileSize();
  if (std::memcmp(header, "PRES", 4) == 0) {
    const int64_t offset = static_cast<int64_t>(header[4]) | static_cast<int64_t>(header[5]) << 8 |
                           static_cast<int64_t>(header[6]) << 16 |
                           static_cast<int64_t>(header[7]) << 24;
    if (offset > size || !CutFile(offset)) {
      restart_ = true;
      return false;
    }
    // The header is not part of the file.
    if (lengthFromHeader_) total_ += offset - 8;
    received_ = offset;
    return true;
  }
  // The server sent the whole file: it starts over with the bytes already read.
  if (!CutFile(0) || std::fwrite(header, 1, sizeof header, file_) != sizeof header) {
    SetError("Failed to write local file", static_cast<uint32_t>(errno));
    return false;
  }
  received_ += sizeof header;
  return true;
}

bool HttpDownload::ReadBody() {
  uint8_t piece[kPieceBytes];
  while (true) {
    uint32_t read = 0;
    if (!InternetReadFile(Request(), piece, sizeof piece, &read)) {
      SetError("InternetReadFile failed", GetLastError());
      return false;
    }
    if (read == 0) return true;
    received_ += read;
    if (std::fwrite(piece, 1, read, file_) != read) {
      SetError("Failed to write local file", static_cast<uint32_t>(errno));
      return false;
    }
  }
}

void HttpDownload::CloseHandles() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  std::lock_guard<std::mutex> lock(handlesMutex_);
  CloseHandleOnce(request_);
  CloseHandleOnce(connection_);
  CloseHandleOnce(session_);
}

bool HttpDownload::Keep(HINTERNET& slot, HINTERNET handle) {
  if (handle == nullptr) return false;
  std::lock_guard<std::mutex> lock(handlesMutex_);
  if (cancelled_) {
    InternetCloseHandle(handle);
    return false;
  }
  slot = handle;
  return true;
}

HINTERNET HttpDownload::Request() {
  std::lock_guard<std::mutex> lock(handlesMutex_);
  return request_;
}

void HttpDownload::SetError(const char* text, uint32_t code) {
  error_ = std::string(text) + ": " + std::to_string(code);
}

bool HttpDownload::CutFile(int64_t length) {
  // Written bytes still in the stream's buffer must not land after the cut.
  return std::fflush(file_) == 0 && ftruncate(fileno(file_), length) == 0 &&
         fseeko(file_, length, SEEK_SET) == 0;
}

int64_t HttpDownload::FileSize() {
  if (std::fflush(file_) != 0 || fseeko(file_, 0, SEEK_END) != 0) return 0;
  return static_cast<int64_t>(ftello(file_));
}
