#pragma once
// Runs a scope with another current folder and restores the old one after it.

#include <filesystem>
#include <string>

class ScopedCurrentFolder {
 public:
  explicit ScopedCurrentFolder(const std::string& path) : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~ScopedCurrentFolder() { std::filesystem::current_path(old_); }
  ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
  ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

 private:
  std::filesystem::path old_;
};
