#pragma once
// The host's presenter: keeps a copy of the last frame the game finished (the front
// buffer), so that the window can show it and the scripts can save it, and tells the
// host's loop that a new one has come.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "os/ddraw/DirectDraw.h"

struct StoredFrame {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bitsPerPixel = 0;
  // Rows of width * bitsPerPixel / 8 bytes, without padding.
  std::vector<uint8_t> pixels;
  uint64_t serial = 0;
};

class FrameStore final : public DirectDrawPresenter {
 public:
  void PresentFrame(const DirectDrawFrame& frame) override;

  // `wake` is called (on the presenting thread) after each new frame.
  void SetOnFrame(std::function<void()> wake) { onFrame_ = std::move(wake); }
  // A copy of the last frame; serial 0 before the first.
  StoredFrame Last();
  // Runs `use` on the last frame under the store's lock (no copy).
  void WithLast(const std::function<void(const StoredFrame&)>& use);

 private:
  std::mutex mutex_;
  StoredFrame last_;
  std::function<void()> onFrame_;
};

// 8-bit RGB rows of a stored frame (16-bit frames are 5-6-5, 32-bit ones 0x00RRGGBB).
std::vector<uint8_t> FrameToRgb(const StoredFrame& frame);
// Writes the frame as an RGB PNG; false with `error` set when the file cannot be written.
bool WriteFramePng(const StoredFrame& frame, const std::string& path, std::string* error);
bool WriteRgbPng(const std::vector<uint8_t>& rgb, uint32_t width, uint32_t height,
                 const std::string& path, std::string* error);
