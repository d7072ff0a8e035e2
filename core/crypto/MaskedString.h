#pragma once
// A text held in memory only in masked form. Nothing reads it back: the object serves
// as the cipher on which the portal reports call EncipherWithCrc.

#include <memory>

#include "core/crypto/StreamCipher.h"
#include "core/text/TextBuffer.h"

class MaskedString : public StreamCipher {
 public:
  // Starts with the empty text stored.
  MaskedString();
  ~MaskedString() override;

  // Replaces the masked text, under a newly drawn offset.
  void Set(const TextBuffer& text);

  const TextBuffer& MaskedText() const { return *masked_; }

 private:
  std::unique_ptr<TextBuffer> masked_;
};
