#pragma once
// Starts tests/portal/http_server.py on a free port of 127.0.0.1 for the lifetime of the
// object, and reads back the requests it has received. The server ends when this
// object goes (its input closes), and by itself after a minute at most. A server made
// with tls talks https with a self-signed certificate made for it (by openssl).

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

extern char** environ;

struct RecordedRequest {
  std::string path;
  std::map<std::string, std::string> headers;
};

class LocalHttpServer {
 public:
  explicit LocalHttpServer(bool tls = false) {
    // Requests to the test server never go through a proxy of the environment.
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    int out[2];
    int in[2];
    if (pipe(out) != 0) return;
    if (pipe(in) != 0) {
      close(out[0]);
      close(out[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string script = ORBQUIZ_SOURCE_DIR "/tests/portal/http_server.py";
    std::vector<std::string> args = {"/usr/bin/python3", "-B", script, LogPath()};
    if (tls) {
      const std::string cert = folder_.File("cert.pem");
      const std::string key = folder_.File("key.pem");
      CommandOutput(
          "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
          "-keyout " +
          key + " -out " + cert + " 2>&1");
      args.insert(args.end(), {"--tls", cert, key});
    }
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    const bool started = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    if (started) port_ = ReadPort(out[0]);
    close(out[0]);
  }

  ~LocalHttpServer() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }

  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // 0 when the server did not start.
  int Port() const { return port_; }
  std::string HostPort() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Url(const std::string& pathAndQuery) const {
    return "http://" + HostPort() + pathAndQuery;
  }

  // Every request received so far, in order of arrival.
  std::vector<RecordedRequest> Requests() const {
    std::vector<RecordedRequest> requests;
    std::ifstream file(LogPath());
    for (std::string line; std::getline(file, line);) {
      if (line.rfind("REQUEST ", 0) == 0) {
        requests.push_back({line.substr(8), {}});
      } else if (line.rfind("HEADER ", 0) == 0 && !requests.empty()) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) {
          requests.back().headers[line.substr(7, colon - 7)] = line.substr(colon + 2);
        }
      }
    }
    return requests;
  }

 private:
  std::string LogPath() const { return folder_.File("requests.log"); }

  static int ReadPort(int fd) {
    std::string text;
    // The server prints its port within a few seconds or not at all.
    for (int round = 0; round < 100 && text.find('\n') == std::string::npos; ++round) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buffer[32];
      const ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0) break;
      text.append(buffer, static_cast<size_t>(n));
    }
    return text.find('\n') == std::string::npos ? 0 : std::atoi(text.c_str());
  }

  TempDir folder_;
  pid_t pid_ = -1;
  int input_ = -1;
  int port_ = 0;
};
