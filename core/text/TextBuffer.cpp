#include "core/text/TextBuffer.h"

#include <cstring>

TextBuffer::TextBuffer(const char* text) {
  Assign(text ? text : "", text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

TextBuffer::TextBuffer(int32_t number) {
  std::string text = std::to_string(number);
  Assign(text.c_str(), static_cast<uint32_t>(text.size()));
}

TextBuffer::TextBuffer(uint32_t number) {
  std::string text = std::to_string(number);
  Assign(text.c_str(), static_cast<uint32_t>(text.size()));
}

TextBuffer::TextBuffer(const TextBuffer& other) : tag_(other.tag_) {
  Assign(other.data_.get(), other.length_);
}

TextBuffer& TextBuffer::operator=(const TextBuffer& other) {
  if (this == &other) return *this;
  if (other.length_ > capacity_) Reallocate(other.length_);
  length_ = other.length_;
  std::memcpy(data_.get(), other.data_.get(), length_ + 1);
  return *this;
}

TextBuffer::~TextBuffer() = default;

void TextBuffer::Assign(const char* text, uint32_t length) {
  capacity_ = length;
  length_ = length;
  data_ = std::make_unique<char[]>(capacity_ + 1);
  std::memcpy(data_.get(), text, length);
  data_[length] = '\0';
}

void TextBuffer::Reallocate(uint32_t capacity) {
  auto block = std::make_unique<char[]>(capacity + 1);
  std::memcpy(block.get(), data_.get(), length_ + 1);
  data_ = std::move(block);
  capacity_ = capacity;
}

void TextBuffer::Grow() { Reallocate(capacity_ * 2 + 2); }

void TextBuffer::AppendChar(char c) {
  if (length_ == capacity_) Grow();
  data_[length_++] = c;
  data_[length_] = '\0';
}

TextBuffer& TextBuffer::Append(const TextBuffer& other) {
  // Copy by length from a snapshot: `other` may be this buffer, and may hold zero bytes.
  const uint32_t otherLength = other.length_;
  std::string copy(other.data_.get(), otherLength);
  const uint32_t total = length_ + otherLength;
  if (total > capacity_) Reallocate(total);
  std::memcpy(data_.get() + length_, copy.data(), otherLength);
  length_ = total;
  data_[length_] = '\0';
  return *this;
}

void TextBuffer::AppendNumber(int32_t number) { Append(TextBuffer(number)); }

TextBuffer ConcatTextBuffers(const TextBuffer& a, const TextBuffer& b) {
  TextBuffer result(a);
  result.Append(b);
  return result;
}

std::pair<TextBuffer, TextBuffer> MakeTextBufferPair(const std::string& s1, const std::string& s2) {
  return {TextBuffer(s1.c_str()), TextBuffer(s2.c_str())};
}
