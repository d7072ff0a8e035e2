#pragma once
// One URL fetched over HTTP into a local file, on a worker thread of its own, with the
// portal's resume protocol: "&offset=" and the size of the partial file are appended to
// the request, and a reply that continues the file starts with "PRES" and the offset
// (4 bytes, little-endian) from which its body goes on.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

#include "os/kernel32/Handle.h"
#include "os/wininet/WinInet.h"

class HttpDownload {
 public:
  HttpDownload();
  virtual ~HttpDownload();
  HttpDownload(const HttpDownload&) = delete;
  HttpDownload& operator=(const HttpDownload&) = delete;

  // "http://" or "https://", the host (with an optional ":port"), then the path from
  // its "/" on. Anything else is a "Bad URL" and starts nothing. `expected` stands for
  // the body's length when the reply gives none.
  void Start(const std::string& url, const std::string& fileName, int64_t expected, bool resume);
  // Ends a running transfer first, then fetches host and path (over https when secure).
  void Launch(const std::string& host, const std::string& path, const std::string& fileName,
              int64_t expected, bool resume, bool secure = false);
  // Ends a running transfer and waits for its worker.
  void Cancel();

  // Connect and receive time-outs (ms) of the later requests; 0 keeps the default.
  void SetTimeouts(uint32_t connectMs, uint32_t receiveMs);

  bool Busy() const { return busy_.load(std::memory_order_acquire); }
  // The outcome of the last transfer, to be read once Busy is false.
  bool Done() const { return done_; }
  const std::string& Error() const { return error_; }
  int Status() const { return status_; }
  int64_t Total() const { return total_; }
  int64_t Received() const { return received_; }

 private:
  static uint32_t WorkerEntry(void* self);
  void WorkerBody();
  void Run();
  bool OpenRequest(const std::string& requestPath);
  bool QueryReply();
  bool ReadResumeHeader();
  bool ReadBody();
  void CloseHandles();

  // Keeps a new handle unless the transfer was cancelled meanwhile.
  bool Keep(HINTERNET& slot, HINTERNET handle);
  HINTERNET Request();
  void SetError(const char* text, uint32_t code);
  bool CutFile(int64_t length);
  int64_t FileSize();

  std::mutex handlesMutex_;
  HINTERNET session_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET request_ = nullptr;
  HANDLE worker_ = nullptr;
  std::FILE* file_ = nullptr;

  std::string host_;
  std::string path_;
  std::string fileName_;
  std::string error_;
  std::atomic<bool> busy_{false};
  std::atomic<bool> requestSent_{false};
  std::atomic<bool> cancelled_{false};
  bool done_ = false;
  bool resume_ = false;
  bool restart_ = false;
  bool secure_ = false;
  bool lengthFromHeader_ = false;
  int status_ = 0;
  int64_t total_ = 0;
  int64_t received_ = 0;
  int64_t expected_ = 0;
  uint32_t connectTimeoutMs_ = 0;
  uint32_t receiveTimeoutMs_ = 0;
};
