#pragma once
// Counted byte block into which whole data files are read.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/object/Object.h"

class DataBuffer : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  DataBuffer() = default;
  ~DataBuffer() override;

  // Replaces the content by `size` zeroed bytes; false (and empty) when the block
  // cannot be had.
  bool Allocate(size_t size);
  void Clear();

  size_t Size() const { return size_; }
  uint8_t* Data() { return data_.get(); }
  const uint8_t* Data() const { return data_.get(); }

 private:
  size_t size_ = 0;
  std::unique_ptr<uint8_t[]> data_;
};
