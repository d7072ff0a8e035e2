#pragma once
// One HTTP request over libcurl, driven on its caller's thread: Send runs the transfer
// until the final reply's headers are in, Read runs it until body bytes are there.
// Abort may come from any thread and ends a waiting Send or Read.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

struct TransferSettings {
  bool secure = false;
  bool directNoProxy = false;
  std::string host;
  uint16_t port = 0;
  std::string verb;
  std::string object;
  std::string agent;
  uint64_t replyLimit = 0;
};

class CurlTransfer {
 public:
  explicit CurlTransfer(const TransferSettings& settings);
  ~CurlTransfer();
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Checks the parts and prepares the request without touching the network; 0 when it
  // can be sent, else an ERROR_ code of WinInet.h.
  uint32_t SetupError() const { return setupError_; }
  // Sends once, with the extra header lines; 0 once the final reply's headers are in,
  // else an error code.
  uint32_t Send(const std::vector<std::string>& headers, uint32_t connectTimeoutMs,
                uint32_t receiveTimeoutMs);
  // 0 with *read bytes (0 at the end of the body), else an error code.
  uint32_t Read(uint8_t* buffer, uint32_t size, uint32_t* read);
  void Abort();

  uint32_t Status() const { return status_; }
  // False when the reply had no Content-Length.
  bool ContentLength(uint64_t* length) const;

 private:
  static int OnDebug(void* easy, int type, char* data, size_t size, void* self);
  static size_t OnHeader(char* data, size_t size, size_t count, void* self);
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  void HeaderLine(const std::string& line);

  bool Setup(const TransferSettings& settings);
  template <class Ready>
  uint32_t RunUntil(Ready ready);
  void CollectResult();
  uint32_t ResultError() const;

  void* easy_ = nullptr;
  void* multi_ = nullptr;
  void* headerList_ = nullptr;
  uint32_t setupError_ = 0;
  std::atomic<bool> aborted_{false};
  bool sent_ = false;

  uint32_t connectTimeoutMs_ = 0;
  uint32_t receiveTimeoutMs_ = 0;
  uint64_t replyLimit_;
  uint64_t lastActivityMs_ = 0;
  bool requestOut_ = false;

  // State of the reply block being read; a redirect or an interim reply starts another.
  uint32_t blockStatus_ = 0;
  bool blockHasLocation_ = false;
  bool blockHasLength_ = false;
  uint64_t blockLength_ = 0;

  bool headersDone_ = false;
  uint32_t status_ = 0;
  bool hasLength_ = false;
  uint64_t length_ = 0;

  std::string pending_;
  size_t pendingStart_ = 0;
  uint64_t bodyBytes_ = 0;
  uint32_t failure_ = 0;
  bool finished_ = false;
  int result_ = 0;
};
