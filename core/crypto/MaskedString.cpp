/*
 * Masks a text with permutation entries from a fresh offset and keeps just the result, in a buffer
 * that is never null, even for empty text.
 */
#include "core/crypto/MaskedString.h"

#include "core/crypto/CipherConstants.h"

MaskedString::MaskedString() { Set(TextBuffer()); }

MaskedString::~MaskedString() = default;

void MaskedString::Set(const TextBuffer& text) {
  const uint32_t offset = static_cast<uint32_t>(DrawOffset());
  auto masked = std::make_unique<TextBuffer>();
  const char* data = text.Data();
  // The whole entry masks each byte here, not only its key byte.
  for (uint32_t i = 0; i < text.Length(); ++i) {
    const uint8_t c = static_cast<uint8_t>(data[i]) ^ Permutation()[(offset + i) & 0xFF];
    masked->AppendChar(static_cast<char>(c == 0 ? kCipherZeroSubstitute : c));
  }
  // Frees the previous buffer, so references from MaskedText end here.
  masked_ = std::move(masked);
}
