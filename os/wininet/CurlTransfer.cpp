/*
 * Builds a URL and a libcurl easy handle from the settings, then drives the transfer through a
 * multi handle so that waiting can be cut short. The constructor does the setup, Send may be
 * called once, and Read works after Send has succeeded. Both loop in RunUntil, where
 * curl_multi_perform calls OnDebug, OnHeader and OnBody on the caller's thread; these fill the
 * header fields and the pending_ buffer that Send and Read look at. Apart from the atomic abort
 * flag the state has no lock, so one thread at a time may use it.
 */
#include "os/wininet/CurlTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>

#include "os/ascii/Ascii.h"
#include "os/wininet/WinInet.h"

namespace {

// How long one wait for socket activity lasts before the time-outs and the abort flag
// are looked at again.
constexpr int kPollSliceMs = 50;
// A longer chain ends with CURLE_TOO_MANY_REDIRECTS, which ErrorOfCurl turns into
// ERROR_HTTP_REDIRECT_FAILED.
constexpr long kMaxRedirects = 5;

// The steady clock is used because a change of the system time must not cause or delay a time-out.
uint64_t NowMs() {
  using namespace std::chrono;
  return static_cast<uint64_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// libcurl's global setup has to come before the first handle. call_once makes transfers created at
// the same moment wait until it is done.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }
CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// Header names do not depend on case. The prefixes passed for them include the colon, so a longer
// name that merely starts the same does not match.
bool StartsWithNoCase(const std::string& line, const char* prefix) {
  const size_t n = std::strlen(prefix);
  if (line.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (AsciiLower(line[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

// The decimal number at the start of `text` after blanks; false without digits or past
// 64 bits.
bool ParseDecimal(const std::string& text, size_t from, uint64_t* value) {
  while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
  uint64_t v = 0;
  size_t digits = 0;
  for (; from < text.size() && text[from] >= '0' && text[from] <= '9'; ++from, ++digits) {
    // Leaves room for a further digit 9, so the next line cannot wrap. The largest number accepted
    // is 18446744073709551609.
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(text[from] - '0');
  }
  *value = v;
  // Text after the digits is ignored: " 200 OK" gives 200.
  return digits > 0;
}

// Other 3xx codes, such as 304, are not followed, so they count as final replies.
bool IsRedirect(uint32_t status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The URL from validated parts, so that no part can reach into another (a host with
// "@" or ":" cannot name another server or port).
std::string BuildUrl(const TransferSettings& s, uint32_t* error) {
  CURLU* url = curl_url();
  std::string object = s.object;
  std::string query;
  // Splits at the first "?": "/a?b=1?c" becomes the path "/a" and the query "b=1?c", because the
  // URL interface takes the two as separate parts.
  const size_t mark = object.find('?');
  if (mark != std::string::npos) {
    query = object.substr(mark + 1);
    object.resize(mark);
  }
  const std::string port = std::to_string(s.port);
  // The chain stops at the first part that is refused, and the null test comes first so that no
  // part is set on a missing handle.
  bool ok = url != nullptr &&
            curl_url_set(url, CURLUPART_SCHEME, s.secure ? "https" : "http", 0) == CURLUE_OK &&
            curl_url_set(url, CURLUPART_HOST, s.host.c_str(), 0) == CURLUE_OK &&
            curl_url_set(url, CURLUPART_PORT, port.c_str(), 0) == CURLUE_OK &&
            curl_url_set(url, CURLUPART_PATH, object.c_str(), 0) == CURLUE_OK &&
            (query.empty() || curl_url_set(url, CURLUPART_QUERY, query.c_str(), 0) == CURLUE_OK);
  std::string result;
  char* text = nullptr;
  if (ok && curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    result = text;
    // The text was allocated by libcurl and has to go back through curl_free once it is copied.
    curl_free(text);
  } else {
    *error = ERROR_INTERNET_INVALID_URL;
  }
  curl_url_cleanup(url);
  return result;
}

// CURLE_OK has no case and would fall to the default, so callers must deal with success before
// they ask for the error.
uint32_t ErrorOfCurl(CURLcode code) {
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return ERROR_INTERNET_NAME_NOT_RESOLVED;
    case CURLE_COULDNT_CONNECT:
      return ERROR_INTERNET_CANNOT_CONNECT;
    case CURLE_OPERATION_TIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
      return ERROR_INTERNET_SEC_CERT_ERROR;
    // The request itself uses http or https, so an unsupported protocol here comes from a redirect
    // to some other scheme.
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_TOO_MANY_REDIRECTS:
      return ERROR_HTTP_REDIRECT_FAILED;
    case CURLE_FILESIZE_EXCEEDED:
    case CURLE_WEIRD_SERVER_REPLY:
      return ERROR_HTTP_INVALID_SERVER_RESPONSE;
    case CURLE_URL_MALFORMAT:
      return ERROR_INTERNET_INVALID_URL;
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    default:
      return ERROR_INTERNET_INTERNAL_ERROR;
  }
}

}  // namespace

// A failure does not throw; it is kept in setupError_, and Send refuses to start. When Setup fails
// without a reason of its own, the general internal error stands in.
CurlTransfer::CurlTransfer(const TransferSettings& settings) : replyLimit_(settings.replyLimit) {
  InitCurlOnce();
  if (!Setup(settings) && setupError_ == 0) setupError_ = ERROR_INTERNET_INTERNAL_ERROR;
}

CurlTransfer::~CurlTransfer() {
  // libcurl wants the easy handle taken out of the multi handle before either is cleaned up. The
  // header list goes last, because the easy handle refers to it without a copy.
  if (multi_ != nullptr && easy_ != nullptr) curl_multi_remove_handle(Multi(multi_), Easy(easy_));
  if (easy_ != nullptr) curl_easy_cleanup(Easy(easy_));
  if (multi_ != nullptr) curl_multi_cleanup(Multi(multi_));
  curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

bool CurlTransfer::Setup(const TransferSettings& s) {
  const std::string url = BuildUrl(s, &setupError_);
  if (setupError_ != 0) return false;
  easy_ = curl_easy_init();
  multi_ = curl_multi_init();
  // If just one of the two handles was made, the destructor still frees it, since the constructor
  // finishes normally.
  if (easy_ == nullptr || multi_ == nullptr) return false;
  CURL* easy = Easy(easy_);
  // libcurl copies string options, so the local URL and the settings need not outlive this method.
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_USERAGENT, s.agent.c_str());
  // GET is libcurl's default. Another verb changes the method word alone; the transfer is
  // otherwise handled as a GET and sends no body.
  if (s.verb != "GET") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, s.verb.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps a Location header from leading to other schemes, such as file or ftp.
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
  // The system's certificate store (the library's built-in default), checked in full.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host being contacted.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // Lets libcurl refuse a reply whose announced length is over the limit before its body is read.
  // OnBody counts the bytes as well, for replies that announce no length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(replyLimit_));
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  if (s.directNoProxy) curl_easy_setopt(easy, CURLOPT_PROXY, "");
  // The debug channel tells when the request has gone out: from then on the receive
  // time-out counts. Nothing is printed.
  curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &CurlTransfer::OnDebug);
  curl_easy_setopt(easy, CURLOPT_DEBUGDATA, this);
  // libcurl calls the debug function only while this is on; without it requestOut_ would stay
  // false.
  curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  return true;
}

int CurlTransfer::OnDebug(void* /*easy*/, int type, char* /*data*/, size_t /*size*/, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  // The first request sent counts; the requests that follow redirects leave the flag and the clock
  // alone here.
  if (type == CURLINFO_HEADER_OUT && !transfer->requestOut_) {
    transfer->requestOut_ = true;
    transfer->lastActivityMs_ = NowMs();
  }
  return 0;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  transfer->lastActivityMs_ = NowMs();
  // libcurl passes one complete header line per call, without a terminating zero, so the length
  // has to be given.
  transfer->HeaderLine(std::string(data, size * count));
  return size * count;
}

// Collects one reply block and publishes it at its blank line. For example, "HTTP/1.1 302 Found"
// with a Location ends without setting headersDone_; the next "HTTP/1.1 200 OK" clears the block's
// flags, and its blank line makes 200 the status. An unreadable status, or one of 1000 and more,
// becomes 0, which is below 200 and so is not taken as final.
void CurlTransfer::HeaderLine(const std::string& line) {
  if (StartsWithNoCase(line, "HTTP/")) {
    uint64_t status = 0;
    const size_t space = line.find(' ');
    blockStatus_ = space != std::string::npos && ParseDecimal(line, space, &status) && status < 1000
                       ? static_cast<uint32_t>(status)
                       : 0;
    blockHasLocation_ = false;
    blockHasLength_ = false;
  } else if (StartsWithNoCase(line, "Location:")) {
    blockHasLocation_ = true;
  } else if (StartsWithNoCase(line, "Content-Length:")) {
    blockHasLength_ = ParseDecimal(line, std::strlen("Content-Length:"), &blockLength_);
  } else if (line == "\r\n" || line == "\n") {
    // A redirect that is followed, or an interim reply, is not the reply the caller sees.
    if (blockStatus_ < 200 || (IsRedirect(blockStatus_) && blockHasLocation_)) return;
    headersDone_ = true;
    status_ = blockStatus_;
    hasLength_ = blockHasLength_;
    length_ = blockLength_;
  }
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self) {
  auto* transfer = static_cast<CurlTransfer*>(self);
  const size_t n = size * count;
  transfer->lastActivityMs_ = NowMs();
  // Bytes that come before the final headers are dropped. Answering n tells libcurl they were
  // taken; a smaller number would end the transfer.
  if (!transfer->headersDone_) return n;
  transfer->bodyBytes_ += n;
  if (transfer->bodyBytes_ > transfer->replyLimit_) {
    // Returning 0 makes libcurl stop with a plain write error, so the real reason is kept in
    // failure_, which ResultError prefers.
    transfer->failure_ = ERROR_HTTP_INVALID_SERVER_RESPONSE;
    return 0;
  }
  transfer->pending_.append(data, n);
  return n;
}

void CurlTransfer::CollectResult() {
  int left = 0;
  // The multi handle holds this one transfer, so a finished message can be about no other.
  while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
    if (message->msg == CURLMSG_DONE) {
      finished_ = true;
      result_ = message->data.result;
    }
  }
}

uint32_t CurlTransfer::ResultError() const {
  if (failure_ != 0) return failure_;
  return ErrorOfCurl(static_cast<CURLcode>(result_));
}

// Runs the transfer until `ready` holds or it has finished. Each round waits at most a
// poll slice, and the silence allowed is bounded, so the loop ends.
template <class Ready>
uint32_t CurlTransfer::RunUntil(Ready ready) {
  // The order matters. The abort flag is looked at first, so an aborted transfer fails on each
  // later call too, and failure_ is looked at before `ready`, so a reply over the limit is an
  // error even while bytes are pending. A result of 0 means ready or finished, and the caller has
  // to find out which.
  while (true) {
    if (aborted_.load()) return ERROR_INTERNET_OPERATION_CANCELLED;
    int running = 0;
    if (curl_multi_perform(Multi(multi_), &running) != CURLM_OK)
      return ERROR_INTERNET_INTERNAL_ERROR;
    CollectResult();
    if (failure_ != 0) return failure_;
    if (ready() || finished_) return 0;
    // Until the request is out, the connection is being made, under the connect
    // time-out that the library applies; the margin covers the TLS handshake.
    const uint64_t allowed =
        requestOut_ ? receiveTimeoutMs_ : uint64_t{connectTimeoutMs_} + receiveTimeoutMs_;
    // This limits silence, not total time. With both time-outs at 10000 ms, 20000 ms may pass
    // before the request is out and 10000 ms after it; a server that sends something every 9
    // seconds does not time out.
    if (NowMs() - lastActivityMs_ > allowed) return ERROR_INTERNET_TIMEOUT;
    // Returns early on socket activity or when Abort calls curl_multi_wakeup.
    curl_multi_poll(Multi(multi_), nullptr, 0, kPollSliceMs, nullptr);
  }
}

uint32_t CurlTransfer::Send(const std::vector<std::string>& headers, uint32_t connectTimeoutMs,
                            uint32_t receiveTimeoutMs) {
  if (setupError_ != 0) return setupError_;
  if (sent_) return ERROR_INTERNET_INTERNAL_ERROR;
  // Set before anything can fail, so a failed Send cannot be repeated; a new transfer is needed.
  sent_ = true;
  connectTimeoutMs_ = connectTimeoutMs;
  receiveTimeoutMs_ = receiveTimeoutMs;
  // Sent as the original platform sends a request without accept types.
  curl_slist* list = curl_slist_append(nullptr, "Accept:");
  for (const std::string& header : headers) list = curl_slist_append(list, header.c_str());
  // libcurl does not copy this list, so it is kept for the destructor to free.
  headerList_ = list;
  curl_easy_setopt(Easy(easy_), CURLOPT_HTTPHEADER, list);
  curl_easy_setopt(Easy(easy_), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
  if (curl_multi_add_handle(Multi(multi_), Easy(easy_)) != CURLM_OK) {
    return ERROR_INTERNET_INTERNAL_ERROR;
  }
  // The silence is counted from here, because the object may have been made long before it is
  // sent.
  lastActivityMs_ = NowMs();
  const uint32_t error = RunUntil([this] { return headersDone_; });
  if (error != 0) return error;
  if (headersDone_) return 0;
  // The transfer ended without final headers. If libcurl itself saw no error, the reply is
  // reported as invalid.
  return result_ == CURLE_OK ? ERROR_HTTP_INVALID_SERVER_RESPONSE : ResultError();
}

uint32_t CurlTransfer::Read(uint8_t* buffer, uint32_t size, uint32_t* read) {
  *read = 0;
  if (!headersDone_) return ERROR_INTERNET_INTERNAL_ERROR;
  const uint32_t error = RunUntil([this] { return pendingStart_ < pending_.size(); });
  if (error != 0) return error;
  const size_t available = pending_.size() - pendingStart_;
  if (available > 0) {
    // Hands out what is there instead of filling the buffer: with 10 bytes pending and a size of
    // 4, three calls give 4, 4 and 2.
    const size_t n = std::min<size_t>(available, size);
    std::memcpy(buffer, pending_.data() + pendingStart_, n);
    pendingStart_ += n;
    if (pendingStart_ == pending_.size()) {
      // The buffer is emptied only when all of it has been read; until then pendingStart_ moves on
      // and nothing is shifted.
      pending_.clear();
      pendingStart_ = 0;
    }
    *read = static_cast<uint32_t>(n);
    return 0;
  }
  // The end of the body. A reply cut short ends here too: the caller counts.
  if (result_ == CURLE_OK || result_ == CURLE_PARTIAL_FILE) return 0;
  return ResultError();
}

// May run beside a waiting Send or Read: it touches the atomic flag and curl_multi_wakeup, which
// libcurl allows from other threads. The flag is set first, so the woken loop sees it. The object
// must stay alive during the call.
void CurlTransfer::Abort() {
  aborted_.store(true);
  if (multi_ != nullptr) curl_multi_wakeup(Multi(multi_));
}

// This is the length the header announced, not the bytes received; *length is left alone when
// there is none.
bool CurlTransfer::ContentLength(uint64_t* length) const {
  if (!hasLength_) return false;
  *length = length_;
  return true;
}
