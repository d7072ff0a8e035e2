#include "core/object/DataBuffer.h"

#include <new>

ORBQUIZ_DEFINE_CLASS_RECORD(DataBuffer, Object)

DataBuffer::~DataBuffer() { Clear(); }

bool DataBuffer::Allocate(size_t size) {
  Clear();
  // One spare zero byte lets text parsers read the block as a terminated string.
  uint8_t* block = new (std::nothrow) uint8_t[size + 1]();
  if (block == nullptr) return false;
  data_.reset(block);
  size_ = size;
  return true;
}

void DataBuffer::Clear() {
  data_.reset();
  size_ = 0;
}
