/*
 * Drives HttpDownload against a local server and checks the outcome of each transfer: its flags,
 * error text, byte counts and the file left on disk. A test starts a transfer, waits for it to
 * end, and then reads the results; the query of the url tells the server how to behave. Error
 * texts name the step that failed, followed in many cases by a numeric code, so they also show how
 * far a transfer got. One download object serves several transfers in turn.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>

#include "os/kernel32/FailureInjection.h"
#include "os/wininet/WinInet.h"
#include "portal/HttpDownload.h"
#include "tests/portal/PortalTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDir.h"

namespace {

// The reply limit and the injected failures are global state, so TearDown clears them before the
// next test. The member order matters: file_ is built from dir_, and download_ comes last so that
// it is destroyed first, while its server and folder still exist.
class HttpDownloadThreaded : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.Port(), 0) << "the test server did not start"; }
  void TearDown() override {
    SetInternetReplyLimitForTesting(0);
    ResetKernel32FailuresForTesting();
  }

  // Fetches the server's path into the local file and waits for the end.
  void Fetch(const std::string& pathAndQuery, bool resume = false) {
    download_.Start(server_.Url(pathAndQuery), file_, 0, resume);
    // A failed ASSERT leaves just this helper, not the calling test, which goes on to its own
    // checks.
    ASSERT_TRUE(WaitForDownload(download_));
  }

  LocalHttpServer server_;
  TempDir dir_;
  std::string file_ = dir_.File("reply");
  HttpDownload download_;
};

// The end of the body is marked by a length, by chunks or by closing the connection. The sizes
// shrink from case to case, so leftovers of the previous reply would show in the file.
TEST_F(HttpDownloadThreaded, BodyArrivesByteForByteHoweverItsEndIsMarked) {
  struct Case {
    const char* query;
    size_t size;
  };
  for (const Case& c : {Case{"/f?size=5000", 5000}, Case{"/f?size=3000&chunked=1", 3000},
                        Case{"/f?size=2500&close=1", 2500}, Case{"/f?size=0&close=1", 0}}) {
    SCOPED_TRACE(c.query);
    Fetch(c.query);
    EXPECT_TRUE(download_.Done());
    EXPECT_EQ(download_.Error(), "");
    EXPECT_EQ(download_.Status(), 200);
    EXPECT_EQ(download_.Received(), static_cast<int64_t>(c.size));
    EXPECT_EQ(FileText(file_), ServerBody(c.size));
  }
}

TEST_F(HttpDownloadThreaded, RequestCarriesTheAgentAndTheHostAndNoAcceptTypes) {
  Fetch("/servlet/DataGathering?cipherdata=0A1B");
  const auto requests = server_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/servlet/DataGathering?cipherdata=0A1B");
  EXPECT_EQ(requests[0].headers.at("User-Agent"), "Mozilla/4.0 (compatible; olvex)");
  EXPECT_EQ(requests[0].headers.at("Host"), server_.HostPort());
  EXPECT_EQ(requests[0].headers.count("Accept"), 0u);
}

// The old contents must go even though the transfer fails, so that a caller cannot take them for
// the reply. The error page's body is not written either.
TEST_F(HttpDownloadThreaded, ErrorStatusLeavesAnEmptyFile) {
  WriteFileText(file_, "old contents");
  Fetch("/missing?status=404");
  EXPECT_FALSE(download_.Done());
  EXPECT_EQ(download_.Error(), "HTTP Status Error: 404");
  EXPECT_EQ(download_.Status(), 404);
  EXPECT_TRUE(std::filesystem::exists(file_));
  EXPECT_EQ(FileText(file_), "");
}

// The server announces 500 bytes and stops at 300. Total keeps the announced size, so the two
// counts show how much is lacking.
TEST_F(HttpDownloadThreaded, ServerClosingMidReplyIsConnectionClosed) {
  Fetch("/f?size=500&send=300");
  EXPECT_FALSE(download_.Done());
  EXPECT_EQ(download_.Error(), "Connection closed.");
  EXPECT_EQ(download_.Received(), 300);
  EXPECT_EQ(download_.Total(), 500);
  EXPECT_EQ(FileText(file_), ServerBody(300));  // partial data stays
}

// No reply header comes, so the time-out strikes in the HttpSendRequest step and not while a body
// is read. The 5 s bound leaves ample room above the 300 ms set here.
TEST_F(HttpDownloadThreaded, SilentServerEndsOnTheReceiveTimeOut) {
  download_.SetTimeouts(2000, 300);
  const auto start = std::chrono::steady_clock::now();
  Fetch("/f?silent=1");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(download_.Done());
  EXPECT_EQ(download_.Error(), "HttpSendRequest failed: " + std::to_string(ERROR_INTERNET_TIMEOUT));
}

// The offset sent is the local file's size, 1000, although its last 400 bytes are stale. A PRES of
// 600 lies within the file and lets the good part stay; 1200 lies beyond its end, so the file
// cannot be continued and a plain download follows. Each case must end with the same counts and
// contents.
TEST_F(HttpDownloadThreaded, ResumeContinuesOnlyAReplyThatContinuesTheFile) {
  const std::string full = ServerBody(1000);
  struct Case {
    const char* name;
    const char* query;
    size_t requests;  // a failed resume is followed by one plain download
  };
  for (const Case& c : {Case{"PRES within the file", "/r?size=1000&pres=600", 1},
                        Case{"whole file, no PRES", "/r?size=1000", 1},
                        Case{"PRES beyond the file", "/r?size=1000&pres=1200", 2},
                        Case{"reply shorter than the header", "/r?size=1000&presshort=1", 2}}) {
    SCOPED_TRACE(c.name);
    TempDir logs;
    // A new server for each case makes the request count start at zero.
    LocalHttpServer server;
    ASSERT_NE(server.Port(), 0);
    // The first 600 bytes are the file's, the rest is stale.
    WriteFileText(file_, full.substr(0, 600) + std::string(400, 'z'));
    download_.Start(server.Url(c.query), file_, 0, true);
    ASSERT_TRUE(WaitForDownload(download_));
    EXPECT_TRUE(download_.Done()) << download_.Error();
    EXPECT_EQ(download_.Total(), 1000);
    EXPECT_EQ(download_.Received(), 1000);
    EXPECT_EQ(FileText(file_), full);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), c.requests);
    EXPECT_EQ(requests[0].path, std::string(c.query) + "&offset=1000");
    if (c.requests == 2) {
      EXPECT_EQ(requests[1].path, c.query);
    }
  }
}

// These urls are turned down inside Start, so there is nothing to wait for. The check comes before
// the local file is opened, which is why no file appears.
TEST_F(HttpDownloadThreaded, BadUrlsStartNothing) {
  for (const char* url :
       {"http://host-without-path", "ftp://host/file", "no-scheme/x", "http:///x"}) {
    SCOPED_TRACE(url);
    download_.Start(url, file_, 0, false);
    EXPECT_FALSE(download_.Busy());
    EXPECT_FALSE(download_.Done());
    EXPECT_EQ(download_.Error(), "Bad URL");
  }
  EXPECT_FALSE(std::filesystem::exists(file_));
}

// These hosts pass the url check in Start and are refused at the connection step, before a request
// is sent. A user part, a space and a question mark each make the host invalid.
TEST_F(HttpDownloadThreaded, HostTextCannotRedirectTheRequest) {
  const std::string port = std::to_string(server_.Port());
  for (const std::string& host :
       {"evil@" + server_.HostPort(), "127.0.0.1 x:" + port, server_.HostPort() + "?x"}) {
    SCOPED_TRACE(host);
    Fetch("");  // keeps the fixture's file fresh
    download_.Start("http://" + host + "/f", file_, 0, false);
    ASSERT_TRUE(WaitForDownload(download_));
    EXPECT_FALSE(download_.Done());
    EXPECT_EQ(download_.Error(),
              "InternetConnect failed: " + std::to_string(ERROR_INTERNET_INVALID_URL));
  }
}

// The first target unescapes to /g?size=100, which explains the 100 bytes expected. The second
// names a local file, and the redirect itself fails.
TEST_F(HttpDownloadThreaded, RedirectsAreFollowedOnlyToHttp) {
  Fetch("/f?redirect=%2Fg%3Fsize%3D100");
  EXPECT_TRUE(download_.Done()) << download_.Error();
  EXPECT_EQ(FileText(file_), ServerBody(100));
  Fetch("/f?redirect=file%3A%2F%2F%2Fetc%2Fpasswd");
  EXPECT_FALSE(download_.Done());
  EXPECT_EQ(download_.Error(),
            "HttpSendRequest failed: " + std::to_string(ERROR_HTTP_REDIRECT_FAILED));
}

// The limit is inclusive: 1000 bytes pass and 1001 do not. An announced length is refused before
// the body is read, but a chunked reply has none, so the failing step can vary and just the end of
// the text is compared.
TEST_F(HttpDownloadThreaded, ReplyOverTheLimitIsRefused) {
  SetInternetReplyLimitForTesting(1000);
  Fetch("/f?size=1000");
  EXPECT_TRUE(download_.Done()) << download_.Error();
  Fetch("/f?size=1001");
  EXPECT_EQ(download_.Error(),
            "HttpSendRequest failed: " + std::to_string(ERROR_HTTP_INVALID_SERVER_RESPONSE));
  // Without a length the limit strikes while the body comes, in whichever call that is.
  Fetch("/f?size=5000&chunked=1");
  EXPECT_FALSE(download_.Done());
  EXPECT_TRUE(
      download_.Error().ends_with(" failed: " + std::to_string(ERROR_HTTP_INVALID_SERVER_RESPONSE)))
      << download_.Error();
  EXPECT_LE(download_.Received(), 1000);
}

// Cancel must leave the transfer not busy by the time it returns. The inner block ends while its
// transfer is still running, so the destructor has to stop it without waiting for the whole reply.
TEST_F(HttpDownloadThreaded, CancelAndDestructionEndABlockedTransfer) {
  const auto start = std::chrono::steady_clock::now();
  download_.Start(server_.Url("/f?silent=1"), file_, 0, false);
  EXPECT_TRUE(download_.Busy());
  download_.Cancel();
  EXPECT_FALSE(download_.Busy());
  EXPECT_FALSE(download_.Done());
  {
    HttpDownload trickling;
    trickling.Start(server_.Url("/f?trickle=1"), dir_.File("trickle"), 0, false);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// The folder does not exist, so opening fails with ENOENT. The file is opened before the request
// goes out, and the server therefore sees nothing.
TEST_F(HttpDownloadThreaded, LocalFileThatCannotBeOpenedSendsNothing) {
  download_.Start(server_.Url("/f?size=10"), dir_.File("missing/reply"), 0, false);
  ASSERT_TRUE(WaitForDownload(download_));
  EXPECT_FALSE(download_.Done());
  EXPECT_EQ(download_.Error(), "Failed to open local file: " + std::to_string(ENOENT));
  EXPECT_TRUE(server_.Requests().empty());
}

// Start has to clear the busy state itself when no thread exists to do so; otherwise a caller
// waiting for the end would wait forever.
TEST_F(HttpDownloadThreaded, NoWorkerThreadLeavesTheTransferNotBusy) {
  FailKernel32CallForTesting(Kernel32Call::kCreateThread);
  download_.Start(server_.Url("/f?size=10"), file_, 0, false);
  EXPECT_FALSE(download_.Busy());
  EXPECT_EQ(download_.Error(), "CreateThread failed");
}

}  // namespace

namespace {

// This test stands outside the fixture because it needs a server that speaks https. The
// certificate is refused during HttpSendRequest. For plain http on the same port just the failure
// is checked, not its text.
TEST(HttpDownloadHttpsThreaded, ServerWithoutATrustedCertificateIsRefused) {
  LocalHttpServer server(true);
  ASSERT_NE(server.Port(), 0) << "the https test server did not start";
  TempDir dir;
  HttpDownload download;
  download.Start("https://" + server.HostPort() + "/f?size=10", dir.File("reply"), 0, false);
  ASSERT_TRUE(WaitForDownload(download));
  EXPECT_FALSE(download.Done());
  EXPECT_EQ(download.Error(),
            "HttpSendRequest failed: " + std::to_string(ERROR_INTERNET_SEC_CERT_ERROR));
  // The plain scheme to the same port reaches no http server either.
  download.Start("http://" + server.HostPort() + "/f?size=10", dir.File("reply"), 0, false);
  ASSERT_TRUE(WaitForDownload(download));
  EXPECT_FALSE(download.Done());
}

}  // namespace
