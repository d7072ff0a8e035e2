#pragma once
// Growable narrow character buffer from which the report texts are built.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

class TextBuffer {
 public:
  // A null text counts as the empty text.
  explicit TextBuffer(const char* text = nullptr);
  explicit TextBuffer(int32_t number);
  explicit TextBuffer(uint32_t number);
  TextBuffer(const TextBuffer& other);
  TextBuffer& operator=(const TextBuffer& other);
  virtual ~TextBuffer();

  void Grow();
  void AppendChar(char c);
  TextBuffer& Append(const TextBuffer& other);
  void AppendNumber(int32_t number);

  const char* Data() const { return data_.get(); }
  uint32_t Length() const { return length_; }
  uint32_t Capacity() const { return capacity_; }
  uint32_t Tag() const { return tag_; }
  void SetTag(uint32_t tag) { tag_ = tag; }
  std::string Str() const { return std::string(data_.get(), length_); }

 private:
  void Assign(const char* text, uint32_t length);
  void Reallocate(uint32_t capacity);

  std::unique_ptr<char[]> data_;
  uint32_t capacity_ = 0;
  uint32_t length_ = 0;
  uint32_t tag_ = 0;
};

// a's text followed by b's, with a's tag.
TextBuffer ConcatTextBuffers(const TextBuffer& a, const TextBuffer& b);
std::pair<TextBuffer, TextBuffer> MakeTextBufferPair(const std::string& s1, const std::string& s2);
