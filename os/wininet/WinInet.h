#pragma once
// HTTP client calls of WinINet, over libcurl. Every call blocks its caller; closing a
// handle from another thread makes a call blocked on it (or on a child of it) return
// false with ERROR_INTERNET_OPERATION_CANCELLED. Handles are entries of a table, so a
// closed or foreign handle is refused instead of followed.
//
// Every request has a connect and a receive time-out, 10 s each unless set (the receive
// time-out counts the silence from the request on and between two pieces of the reply); redirects
// are followed to http and https only; https is verified against the system's certificates; a reply
// body larger than the reply limit is refused. The proxy of INTERNET_OPEN_TYPE_PRECONFIG is the one
// of the proxy environment variables (NO_PROXY included).

#include <cstdint>

using HINTERNET = void*;
using INTERNET_PORT = uint16_t;

constexpr uint32_t INTERNET_OPEN_TYPE_PRECONFIG = 0;
constexpr uint32_t INTERNET_OPEN_TYPE_DIRECT = 1;

constexpr INTERNET_PORT INTERNET_DEFAULT_HTTP_PORT = 80;
constexpr INTERNET_PORT INTERNET_DEFAULT_HTTPS_PORT = 443;
constexpr uint32_t INTERNET_SERVICE_HTTP = 3;

// HttpOpenRequestA: talk TLS to the server.
constexpr uint32_t INTERNET_FLAG_SECURE = 0x00800000;

// Options. The connection limits are process-wide (null handle) and only kept; the
// time-outs (milliseconds) belong to a handle and pass to the handles made from it.
constexpr uint32_t INTERNET_OPTION_CONNECT_TIMEOUT = 2;
constexpr uint32_t INTERNET_OPTION_RECEIVE_TIMEOUT = 6;
constexpr uint32_t INTERNET_OPTION_MAX_CONNS_PER_SERVER = 73;
constexpr uint32_t INTERNET_OPTION_MAX_CONNS_PER_1_0_SERVER = 74;

constexpr uint32_t HTTP_QUERY_CONTENT_LENGTH = 5;
constexpr uint32_t HTTP_QUERY_STATUS_CODE = 19;
constexpr uint32_t HTTP_QUERY_FLAG_NUMBER = 0x20000000;

// The codes GetLastError answers after a failed call.
constexpr uint32_t ERROR_INVALID_HANDLE = 6;
constexpr uint32_t ERROR_INVALID_PARAMETER = 87;
constexpr uint32_t ERROR_INSUFFICIENT_BUFFER = 122;
constexpr uint32_t ERROR_INTERNET_TIMEOUT = 12002;
constexpr uint32_t ERROR_INTERNET_INTERNAL_ERROR = 12004;
constexpr uint32_t ERROR_INTERNET_INVALID_URL = 12005;
constexpr uint32_t ERROR_INTERNET_NAME_NOT_RESOLVED = 12007;
constexpr uint32_t ERROR_INTERNET_INVALID_OPTION = 12009;
constexpr uint32_t ERROR_INTERNET_OPERATION_CANCELLED = 12017;
constexpr uint32_t ERROR_INTERNET_INCORRECT_HANDLE_TYPE = 12018;
constexpr uint32_t ERROR_INTERNET_CANNOT_CONNECT = 12029;
constexpr uint32_t ERROR_INTERNET_CONNECTION_ABORTED = 12030;
constexpr uint32_t ERROR_INTERNET_SEC_CERT_ERROR = 12055;
constexpr uint32_t ERROR_HTTP_HEADER_NOT_FOUND = 12150;
constexpr uint32_t ERROR_HTTP_INVALID_SERVER_RESPONSE = 12152;
constexpr uint32_t ERROR_HTTP_REDIRECT_FAILED = 12156;

// Reads and sets an option; `length` is the buffer's size in bytes (4 for every option
// here). False with ERROR_INTERNET_INVALID_OPTION for an option not listed above.
bool InternetQueryOptionA(HINTERNET handle, uint32_t option, void* buffer, uint32_t* length);
bool InternetSetOptionA(HINTERNET handle, uint32_t option, const void* buffer, uint32_t length);

// A session: the user agent and the proxy mode of its requests. Touches no network.
HINTERNET InternetOpenA(const char* agent, uint32_t accessType, const char* proxy,
                        const char* proxyBypass, uint32_t flags);

// A connection to a server of the session. It neither resolves nor connects: it only
// checks the host name (letters, digits, "-", "." and "_", or a bracketed IPv6
// address), so no text can change where a request goes. Only the HTTP service.
HINTERNET InternetConnectA(HINTERNET session, const char* serverName, INTERNET_PORT port,
                           const char* userName, const char* password, uint32_t service,
                           uint32_t flags, uintptr_t context);

// A request on the connection. `object` is the path with its query, already
// URL-encoded (no spaces, controls or "#"). Accept types and referrer are not used;
// the request goes without an Accept header.
HINTERNET HttpOpenRequestA(HINTERNET connection, const char* verb, const char* object,
                           const char* version, const char* referrer, const char** acceptTypes,
                           uint32_t flags, uintptr_t context);

// Connects, sends the request with the extra header lines ("Name: value", separated by
// CR LF; a length of ~0 means up to the terminator) and waits for the final reply's
// headers. No request body.
bool HttpSendRequestA(HINTERNET request, const char* headers, uint32_t headersLength,
                      const void* optional, uint32_t optionalLength);

// With HTTP_QUERY_FLAG_NUMBER, the status code or the Content-Length as a 32-bit
// number. A reply without Content-Length fails with ERROR_HTTP_HEADER_NOT_FOUND.
bool HttpQueryInfoA(HINTERNET request, uint32_t infoLevel, void* buffer, uint32_t* length,
                    uint32_t* index);

// Up to `toRead` bytes of the reply body; *read is 0 at the end of the body. A reply
// cut short of its Content-Length simply ends: the caller compares the counts.
bool InternetReadFile(HINTERNET request, void* buffer, uint32_t toRead, uint32_t* read);

// Closes the handle and every handle made from it. False for a handle not open.
bool InternetCloseHandle(HINTERNET handle);

// The code of the calling thread's last failed call of this interface.
uint32_t GetLastError();

// The largest reply body a request accepts (16 MiB unless set); 0 restores it.
void SetInternetReplyLimitForTesting(uint64_t bytes);
