/*
 * Runs the WinInet calls against a local HTTP server and checks headers, reply queries, piecewise
 * reads, handle errors, cancellation and receive time-outs. Handles form a tree of session,
 * connection and request, and closing the session closes what hangs below it, which is how the
 * fixture cleans up. A request is opened, then sent, and only after a successful send is its reply
 * queried or read.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "os/wininet/WinInet.h"
#include "tests/support/LocalHttpServer.h"

namespace {

class WinInetThreaded : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(server_.Port(), 0) << "the test server did not start";
    session_ = InternetOpenA("agent/1", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
    ASSERT_NE(session_, nullptr);
    connection_ =
        InternetConnectA(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server_.Port()), nullptr,
                         nullptr, INTERNET_SERVICE_HTTP, 0, 0);
    ASSERT_NE(connection_, nullptr);
  }
  void TearDown() override { InternetCloseHandle(session_); }

  HINTERNET Open(const char* object) {
    return HttpOpenRequestA(connection_, "GET", object, "HTTP/1.1", nullptr, nullptr, 0, 0);
  }

  // The result alone cannot tell a missing header from a real 0, so callers look at ok.
  static uint32_t Query(HINTERNET request, uint32_t level, bool* ok) {
    uint32_t value = 0;
    uint32_t length = sizeof value;
    *ok = HttpQueryInfoA(request, level | HTTP_QUERY_FLAG_NUMBER, &value, &length, nullptr);
    return value;
  }

  // The body read in pieces of `piece` bytes.
  static std::string ReadAll(HINTERNET request, uint32_t piece) {
    std::string body;
    // Callers must keep piece at 64 or less, since the read is given piece and not the size of
    // this buffer.
    char buffer[64];
    for (int round = 0; round < 100000; ++round) {
      uint32_t read = 0;
      // A successful read of 0 bytes is the end of the body. A failed read ends the loop too, so
      // callers compare the size to notice it.
      if (!InternetReadFile(request, buffer, piece, &read) || read == 0) break;
      body.append(buffer, read);
    }
    return body;
  }

  LocalHttpServer server_;
  HINTERNET session_ = nullptr;
  HINTERNET connection_ = nullptr;
};

TEST_F(WinInetThreaded, RequestWithHeadersGivesStatusLengthAndBodyInPieces) {
  HINTERNET request = Open("/f?size=300");
  ASSERT_NE(request, nullptr);
  // A length of ~0u makes the call measure the null-terminated header text itself.
  ASSERT_TRUE(HttpSendRequestA(request, "X-One: 1\r\nX-Two: two\r\n", ~0u, nullptr, 0));
  bool ok = false;
  EXPECT_EQ(Query(request, HTTP_QUERY_STATUS_CODE, &ok), 200u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Query(request, HTTP_QUERY_CONTENT_LENGTH, &ok), 300u);
  EXPECT_TRUE(ok);
  // 300 is no multiple of 7: 42 full pieces give 294 bytes and leave a short one of 6.
  const std::string body = ReadAll(request, 7);
  ASSERT_EQ(body.size(), 300u);
  for (size_t i = 0; i < body.size(); ++i) {
    // The pattern runs 7, 38, 69 up to 255 at index 8 and wraps to 30 at index 9, so a lost or
    // repeated piece shows as a shift.
    ASSERT_EQ(static_cast<uint8_t>(body[i]), (i * 31 + 7) & 255) << i;
  }
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].headers.at("X-One"), "1");
  EXPECT_EQ(requests[0].headers.at("X-Two"), "two");
  EXPECT_EQ(requests[0].headers.at("User-Agent"), "agent/1");
  EXPECT_TRUE(InternetCloseHandle(request));
}

TEST_F(WinInetThreaded, ReplyWithoutContentLengthHasNoLength) {
  HINTERNET request = Open("/f?size=100&chunked=1");
  ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  // Starts as true, so the query has to clear it.
  bool ok = true;
  Query(request, HTTP_QUERY_CONTENT_LENGTH, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
  EXPECT_EQ(ReadAll(request, 64).size(), 100u);
}

TEST_F(WinInetThreaded, ClosedAndForeignHandlesAreRefused) {
  HINTERNET request = Open("/f");
  ASSERT_TRUE(InternetCloseHandle(request));
  EXPECT_FALSE(InternetCloseHandle(request));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  EXPECT_FALSE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
  // A session is no connection.
  EXPECT_EQ(HttpOpenRequestA(session_, "GET", "/f", "HTTP/1.1", nullptr, nullptr, 0, 0), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_INCORRECT_HANDLE_TYPE);
  // Refused in turn for a missing leading slash, a space, a fragment mark and a control character.
  for (const char* object : {"f", "/a b", "/a#b", "/a\n"}) {
    EXPECT_EQ(Open(object), nullptr) << object;
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_INVALID_URL);
  }
  // An empty host, then one with user information, a port, a path and an unclosed bracket.
  for (const char* host : {"", "a@b", "a:1", "a/b", "[::1"}) {
    EXPECT_EQ(InternetConnectA(session_, host, 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0),
              nullptr)
        << host;
  }
}

TEST_F(WinInetThreaded, ClosingTheSessionEndsABlockedCallOnAnotherThread) {
  HINTERNET request = Open("/f?silent=1");
  const auto start = std::chrono::steady_clock::now();
  bool sent = true;
  uint32_t error = 0;
  std::thread caller([&] {
    sent = HttpSendRequestA(request, nullptr, 0, nullptr, 0);
    // Read on the calling thread, because Win32 keeps the last error per thread.
    error = GetLastError();
  });
  // Gives the other thread time to block in the send before the session is closed under it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_TRUE(InternetCloseHandle(session_));  // closes the connection and the request too
  caller.join();
  // Keeps TearDown from closing the same handle again.
  session_ = nullptr;
  EXPECT_FALSE(sent);
  EXPECT_EQ(error, ERROR_INTERNET_OPERATION_CANCELLED);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_FALSE(InternetCloseHandle(request));
}

TEST_F(WinInetThreaded, TimeOutsPassFromTheSessionToItsRequests) {
  const uint32_t receive = 250;
  ASSERT_TRUE(
      InternetSetOptionA(session_, INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive));
  // Opened after the option is set; the fixture's own connection predates it.
  HINTERNET connection =
      InternetConnectA(session_, "127.0.0.1", static_cast<INTERNET_PORT>(server_.Port()), nullptr,
                       nullptr, INTERNET_SERVICE_HTTP, 0, 0);
  uint32_t value = 0;
  uint32_t length = sizeof value;
  ASSERT_TRUE(InternetQueryOptionA(connection, INTERNET_OPTION_RECEIVE_TIMEOUT, &value, &length));
  EXPECT_EQ(value, receive);
  HINTERNET request =
      HttpOpenRequestA(connection, "GET", "/f?trickle=1", "HTTP/1.1", nullptr, nullptr, 0, 0);
  ASSERT_TRUE(HttpSendRequestA(request, nullptr, 0, nullptr, 0));
  // A byte every 200 ms keeps within 250 ms of silence; the body never ends, so the
  // loop stops at its own count.
  char byte;
  uint32_t read = 0;
  // Five bytes at this pace take far longer than 250 ms in total, so the limit applies to each
  // silence and not to the whole transfer.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(InternetReadFile(request, &byte, 1, &read)) << GetLastError();
    EXPECT_EQ(read, 1u);
  }
  const uint32_t shorter = 50;
  HINTERNET quick =
      HttpOpenRequestA(connection, "GET", "/f?silent=1", "HTTP/1.1", nullptr, nullptr, 0, 0);
  // A request's own value takes the place of the inherited 250.
  ASSERT_TRUE(InternetSetOptionA(quick, INTERNET_OPTION_RECEIVE_TIMEOUT, &shorter, sizeof shorter));
  EXPECT_FALSE(HttpSendRequestA(quick, nullptr, 0, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INTERNET_TIMEOUT);
}

}  // namespace
