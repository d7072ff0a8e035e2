/*
 * Offers HTTP requests through handles that form a tree: InternetOpenA makes a session,
 * InternetConnectA a connection under it, and HttpOpenRequestA a request that owns a CurlTransfer.
 * Each child copies its parent's settings when it is opened. A request is sent first, then queried
 * and read. One table maps handles to shared objects, so a call keeps its object alive even when
 * another thread closes the handle. Failures leave their code in a per-thread value that
 * GetLastError returns.
 */
#include "os/wininet/WinInet.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "os/wininet/CurlTransfer.h"

namespace {

// Shorter than the original platform's defaults, so a dead or silent server costs a
// caller seconds rather than minutes.
constexpr uint32_t kDefaultConnectTimeoutMs = 10000;
constexpr uint32_t kDefaultReceiveTimeoutMs = 10000;
// 16 MiB, or 16777216 bytes, for the body of one reply.
constexpr uint64_t kDefaultReplyLimit = 16u << 20;

enum class Kind { kSession, kConnection, kRequest };

// The kind, agent, host, port and direct flag are set before Publish and not changed afterwards,
// so they are read without a lock.
struct InternetObject {
  Kind kind = Kind::kSession;
  bool direct = false;
  std::string agent;
  std::string host;
  // 0 leaves the choice to HttpOpenRequestA, which takes the default port of the scheme.
  INTERNET_PORT port = 0;
  // Atomic because InternetSetOptionA may change them while another thread is using the same
  // handle.
  std::atomic<uint32_t> connectTimeoutMs{kDefaultConnectTimeoutMs};
  std::atomic<uint32_t> receiveTimeoutMs{kDefaultReceiveTimeoutMs};
  // Requests only; made before the handle is published and never replaced.
  std::unique_ptr<CurlTransfer> transfer;
  // One blocking call at a time on a request.
  std::mutex callMutex;
  std::vector<uintptr_t> children;  // guarded by the table's mutex
};

// Handles are counters, not addresses: 0x1000, then 0x1008 and so on. A closed one is not given
// out again, so a stale handle is simply not found.
struct HandleTable {
  std::mutex mutex;
  std::unordered_map<uintptr_t, std::shared_ptr<InternetObject>> objects;
  uintptr_t next = 0x1000;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

// Each thread has its own value, so a failure elsewhere cannot overwrite it. Success does not
// clear it; it means something only right after a failed call.
thread_local uint32_t t_lastError = 0;
std::atomic<uint32_t> g_maxConnsPerServer{2};
std::atomic<uint32_t> g_maxConnsPer10Server{4};
std::atomic<uint64_t> g_replyLimit{kDefaultReplyLimit};

bool Fail(uint32_t error) {
  t_lastError = error;
  return false;
}

HINTERNET FailHandle(uint32_t error) {
  t_lastError = error;
  return nullptr;
}

uintptr_t Key(HINTERNET handle) { return reinterpret_cast<uintptr_t>(handle); }

// Returns a shared reference taken under the lock, which keeps the object valid after the lock is
// released. A null handle has key 0, which is below the first key and so finds nothing.
std::shared_ptr<InternetObject> Find(HINTERNET handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto it = table.objects.find(Key(handle));
  return it == table.objects.end() ? nullptr : it->second;
}

// The object behind a handle of the given kind; sets the error when there is none.
std::shared_ptr<InternetObject> FindKind(HINTERNET handle, Kind kind) {
  std::shared_ptr<InternetObject> object = Find(handle);
  if (object == nullptr) {
    t_lastError = ERROR_INVALID_HANDLE;
  } else if (object->kind != kind) {
    t_lastError = ERROR_INTERNET_INCORRECT_HANDLE_TYPE;
    return nullptr;
  }
  return object;
}

// Enters the object as a child of `parent` (0 for none); fails when the parent was
// closed in the meantime.
HINTERNET Publish(std::shared_ptr<InternetObject> object, HINTERNET parent) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  std::shared_ptr<InternetObject> owner;
  if (parent != nullptr) {
    auto it = table.objects.find(Key(parent));
    // The parent is looked up and the child entered under one lock. Otherwise a close in between
    // could miss the child and leave it in the table with no parent.
    if (it == table.objects.end()) return FailHandle(ERROR_INTERNET_OPERATION_CANCELLED);
    owner = it->second;
  }
  const uintptr_t key = table.next;
  table.next += 8;
  table.objects.emplace(key, std::move(object));
  // Closing a child does not remove its key here; InternetCloseHandle passes over keys that are
  // already gone.
  if (owner != nullptr) owner->children.push_back(key);
  return reinterpret_cast<HINTERNET>(key);
}

// Values are copied, so a time-out set on a session later reaches only the connections opened
// after that. The kind is not copied; the caller sets it.
void Inherit(InternetObject& child, const InternetObject& parent) {
  child.direct = parent.direct;
  child.agent = parent.agent;
  child.host = parent.host;
  child.port = parent.port;
  child.connectTimeoutMs = parent.connectTimeoutMs.load();
  child.receiveTimeoutMs = parent.receiveTimeoutMs.load();
}

// Accepts a host alone, without a port or user part: "example.com" passes and "example.com:80"
// fails on the colon. An address in brackets such as "[::1]" may hold hex digits, colons and dots;
// its form is not checked further. The name must not be null.
bool ValidHostName(const char* name) {
  const size_t n = std::strlen(name);
  // 253 characters is the longest name DNS allows.
  if (n == 0 || n > 253) return false;
  if (name[0] == '[') {
    if (name[n - 1] != ']' || n < 3) return false;
    for (size_t i = 1; i + 1 < n; ++i) {
      const char c = name[i];
      const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
      if (!hex && c != ':' && c != '.') return false;
    }
    return true;
  }
  for (size_t i = 0; i < n; ++i) {
    const char c = name[i];
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum && c != '-' && c != '.' && c != '_') return false;
  }
  return true;
}

// The path goes into the request line, so blanks and control characters, line ends among them, are
// refused, as is "#", which would start a fragment. "/a b" fails, while "/a%20b" passes.
bool ValidObject(const char* object) {
  if (object == nullptr || object[0] != '/') return false;
  for (const char* p = object; *p != '\0'; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    if (c <= 0x20 || c >= 0x7F || c == '#') return false;
  }
  return true;
}

// Cuts the text into lines for libcurl, which wants each header by itself: "A: 1\r\nB: 2\r\n"
// gives "A: 1" and "B: 2". Empty lines are left out, since one would end the header block early.
std::vector<std::string> SplitHeaders(const char* headers, uint32_t length) {
  std::vector<std::string> lines;
  if (headers == nullptr) return lines;
  // A length of ~0u means zero-terminated text. With another length, strnlen stops at the length
  // or at a zero, whichever comes first.
  const std::string text =
      length == ~0u ? std::string(headers) : std::string(headers, strnlen(headers, length));
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line needs no line end; start then moves past the text and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// These options belong to the whole process and are reached with a null handle.
std::atomic<uint32_t>* ProcessOption(uint32_t option) {
  if (option == INTERNET_OPTION_MAX_CONNS_PER_SERVER) return &g_maxConnsPerServer;
  if (option == INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER) return &g_maxConnsPer10Server;
  return nullptr;
}

// The option's value cell, or null (with the error set) when there is none.
std::atomic<uint32_t>* OptionCell(HINTERNET handle, uint32_t option,
                                  std::shared_ptr<InternetObject>& holder) {
  if (handle == nullptr) {
    std::atomic<uint32_t>* cell = ProcessOption(option);
    if (cell == nullptr) t_lastError = ERROR_INTERNET_INVALID_OPTION;
    return cell;
  }
  // The cell returned below lies inside this object, so the caller must keep `holder` for as long
  // as it uses the cell.
  holder = Find(handle);
  if (holder == nullptr) {
    t_lastError = ERROR_INVALID_HANDLE;
    return nullptr;
  }
  // The time-outs can be set on a handle of each kind. On a request they are read when it is sent,
  // so a later change does not affect that transfer.
  if (option == INTERNET_OPTION_CONNECT_TIMEOUT) return &holder->connectTimeoutMs;
  if (option == INTERNET_OPTION_RECEIVE_TIMEOUT) return &holder->receiveTimeoutMs;
  t_lastError = ERROR_INTERNET_INVALID_OPTION;
  return nullptr;
}

}  // namespace

bool InternetQueryOptionA(HINTERNET handle, uint32_t option, void* buffer, uint32_t* length) {
  std::shared_ptr<InternetObject> holder;
  std::atomic<uint32_t>* cell = OptionCell(handle, option, holder);
  if (cell == nullptr) return false;
  if (buffer == nullptr || length == nullptr || *length < sizeof(uint32_t)) {
    // Tells the caller the size needed, so it can call again with four bytes.
    if (length != nullptr) *length = sizeof(uint32_t);
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  const uint32_t value = cell->load();
  // Copied bytewise, because the caller's buffer need not be aligned for a 32-bit value.
  std::memcpy(buffer, &value, sizeof value);
  *length = sizeof value;
  return true;
}

bool InternetSetOptionA(HINTERNET handle, uint32_t option, const void* buffer, uint32_t length) {
  std::shared_ptr<InternetObject> holder;
  std::atomic<uint32_t>* cell = OptionCell(handle, option, holder);
  if (cell == nullptr) return false;
  // A longer buffer is accepted, and its first four bytes are used.
  if (buffer == nullptr || length < sizeof(uint32_t)) return Fail(ERROR_INVALID_PARAMETER);
  uint32_t value = 0;
  std::memcpy(&value, buffer, sizeof value);
  cell->store(value);
  return true;
}

HINTERNET InternetOpenA(const char* agent, uint32_t accessType, const char* /*proxy*/,
                        const char* /*proxyBypass*/, uint32_t /*flags*/) {
  if (accessType != INTERNET_OPEN_TYPE_PRECONFIG && accessType != INTERNET_OPEN_TYPE_DIRECT) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  auto session = std::make_shared<InternetObject>();
  session->kind = Kind::kSession;
  // Handed down to the connection and then to the request, where it becomes directNoProxy.
  session->direct = accessType == INTERNET_OPEN_TYPE_DIRECT;
  session->agent = agent != nullptr ? agent : "";
  return Publish(std::move(session), nullptr);
}

// Does not touch the network: the name is checked and stored, and a server that cannot be reached
// shows up in HttpSendRequestA.
HINTERNET InternetConnectA(HINTERNET session, const char* serverName, INTERNET_PORT port,
                           const char* /*userName*/, const char* /*password*/, uint32_t service,
                           uint32_t /*flags*/, uintptr_t /*context*/) {
  std::shared_ptr<InternetObject> parent = FindKind(session, Kind::kSession);
  if (parent == nullptr) return nullptr;
  if (service != INTERNET_SERVICE_HTTP) return FailHandle(ERROR_INVALID_PARAMETER);
  if (serverName == nullptr || !ValidHostName(serverName)) {
    return FailHandle(ERROR_INTERNET_INVALID_URL);
  }
  auto connection = std::make_shared<InternetObject>();
  Inherit(*connection, *parent);
  connection->kind = Kind::kConnection;
  connection->host = serverName;
  connection->port = port;
  return Publish(std::move(connection), session);
}

HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object,
                           const char* version, const char* /*referrer*/,
                           const char** /*acceptTypes*/, uint32_t flags, uintptr_t /*context*/) {
  std::shared_ptr<InternetObject> parent = FindKind(connection, Kind::kConnection);
  if (parent == nullptr) return nullptr;
  if (version != nullptr && std::strcmp(version, "HTTP/1.1") != 0 &&
      std::strcmp(version, "HTTP/1.0") != 0) {
    return FailHandle(ERROR_INVALID_PARAMETER);
  }
  if (!ValidObject(object)) return FailHandle(ERROR_INTERNET_INVALID_URL);
  auto request = std::make_shared<InternetObject>();
  Inherit(*request, *parent);
  request->kind = Kind::kRequest;
  TransferSettings settings;
  settings.secure = (flags & INTERNET_FLAG_SECURE) != 0;
  settings.directNoProxy = parent->direct;
  settings.host = parent->host;
  // A port given to InternetConnectA wins over the scheme's default, even when the secure flag is
  // set.
  settings.port = parent->port != 0 ? parent->port
                  : settings.secure ? INTERNET_DEFAULT_HTTPS_PORT
                                    : INTERNET_DEFAULT_HTTP_PORT;
  settings.verb = verb != nullptr && verb[0] != '\0' ? verb : "GET";
  settings.object = object;
  settings.agent = parent->agent;
  // Read once here, so a new limit applies to requests opened afterwards.
  settings.replyLimit = g_replyLimit.load();
  request->transfer = std::make_unique<CurlTransfer>(settings);
  // Bad parts are reported now instead of at sending. The request has no handle yet and is freed
  // on return.
  if (request->transfer->SetupError() != 0) return FailHandle(request->transfer->SetupError());
  return Publish(std::move(request), connection);
}

bool HttpSendRequestA(HINTERNET request, const char* headers, uint32_t headersLength,
                      const void* /*optional*/, uint32_t optionalLength) {
  std::shared_ptr<InternetObject> object = FindKind(request, Kind::kRequest);
  if (object == nullptr) return false;
  // Request bodies are not supported, so one is refused instead of being dropped silently.
  if (optionalLength != 0) return Fail(ERROR_INVALID_PARAMETER);
  // Held for the whole transfer up to the headers, so a read or query from another thread waits.
  // InternetCloseHandle does not take this mutex and can therefore end the wait.
  std::lock_guard<std::mutex> call(object->callMutex);
  const uint32_t error =
      object->transfer->Send(SplitHeaders(headers, headersLength), object->connectTimeoutMs.load(),
                             object->receiveTimeoutMs.load());
  return error == 0 ? true : Fail(error);
}

bool HttpQueryInfoA(HINTERNET request, uint32_t infoLevel, void* buffer, uint32_t* length,
                    uint32_t* /*index*/) {
  std::shared_ptr<InternetObject> object = FindKind(request, Kind::kRequest);
  if (object == nullptr) return false;
  // Only numeric answers exist; a request for the header's text is refused.
  if ((infoLevel & HTTP_QUERY_FLAG_NUMBER) == 0) return Fail(ERROR_INVALID_PARAMETER);
  if (buffer == nullptr || length == nullptr || *length < sizeof(uint32_t)) {
    return Fail(ERROR_INSUFFICIENT_BUFFER);
  }
  std::lock_guard<std::mutex> call(object->callMutex);
  uint64_t value = 0;
  const uint32_t level = infoLevel & ~HTTP_QUERY_FLAG_NUMBER;
  if (level == HTTP_QUERY_STATUS_CODE) {
    value = object->transfer->Status();
    // 0 means that no final reply has come in, for example before the request is sent.
    if (value == 0) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
  } else if (level == HTTP_QUERY_CONTENT_LENGTH) {
    if (!object->transfer->ContentLength(&value)) return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
    // The answer has 32 bits: a length of 5000000000 would be cut to 705032704 by the cast below.
    if (value > UINT32_MAX) return Fail(ERROR_HTTP_INVALID_SERVER_RESPONSE);
  } else {
    return Fail(ERROR_HTTP_HEADER_NOT_FOUND);
  }
  const auto number = static_cast<uint32_t>(value);
  std::memcpy(buffer, &number, sizeof number);
  *length = sizeof number;
  return true;
}

bool InternetReadFile(HINTERNET request, void* buffer, uint32_t toRead, uint32_t* read) {
  // Cleared before anything can fail, so the count is 0 after an early error. Success with 0 bytes
  // is the end of the body, so the return value is needed to tell the two apart.
  if (read != nullptr) *read = 0;
  std::shared_ptr<InternetObject> object = FindKind(request, Kind::kRequest);
  if (object == nullptr) return false;
  if (read == nullptr || (buffer == nullptr && toRead != 0)) return Fail(ERROR_INVALID_PARAMETER);
  std::lock_guard<std::mutex> call(object->callMutex);
  const uint32_t error = object->transfer->Read(static_cast<uint8_t*>(buffer), toRead, read);
  return error == 0 ? true : Fail(error);
}

bool InternetCloseHandle(HINTERNET handle) {
  // Lives outside the locked block, so objects are destroyed after the table's mutex is released
  // and other calls do not wait for libcurl's cleanup.
  std::vector<std::shared_ptr<InternetObject>> closed;
  {
    HandleTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    std::vector<uintptr_t> keys{Key(handle)};
    // The tree is at most three levels deep; every key is visited once.
    for (size_t i = 0; i < keys.size(); ++i) {
      auto it = table.objects.find(keys[i]);
      // Either the handle given is unknown, or a child was closed earlier and is still listed by
      // its parent.
      if (it == table.objects.end()) continue;
      closed.push_back(it->second);
      // Closing session 0x1000 adds its connection 0x1008, whose turn then adds request 0x1010.
      // The loop counts by index because insert may move the vector's storage.
      keys.insert(keys.end(), it->second->children.begin(), it->second->children.end());
      table.objects.erase(it);
    }
  }
  if (closed.empty()) return Fail(ERROR_INVALID_HANDLE);
  // A call blocked on a closed request returns; the object goes with its last holder.
  for (const auto& object : closed) {
    // The handle is already out of the table, so no new call can find the object while the running
    // one is being ended.
    if (object->transfer != nullptr) object->transfer->Abort();
  }
  return true;
}

uint32_t GetLastError() { return t_lastError; }

void SetInternetReplyLimitForTesting(uint64_t bytes) {
  // 0 brings back the default limit.
  g_replyLimit.store(bytes == 0 ? kDefaultReplyLimit : bytes);
}
