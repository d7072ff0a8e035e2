#pragma once
// A number held in memory only in masked form, so that it does not show as itself.

#include <cstdint>
#include <string>

#include "core/crypto/StreamCipher.h"
#include "core/text/TextBuffer.h"

class MaskedInt : public StreamCipher {
 public:
  // Holds 0 until the first Set.
  MaskedInt();
  ~MaskedInt() override;

  // The value under the shared permutation's word at the offset, then "i" and the
  // offset (0 to 255): whoever holds the shared permutation reads the value back.
  virtual TextBuffer EncodedText() const;
  // EncodedText as a string, the form in which the reports send it.
  std::string ToString() const { return EncodedText().Str(); }
  virtual int32_t Get() const;
  // Stores the value masked under a newly drawn offset.
  virtual void Set(int32_t value);

 private:
  uint32_t masked_ = 0;
};
