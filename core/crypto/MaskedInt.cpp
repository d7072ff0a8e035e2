/*
 * Keeps a number XORed with a permutation word at the current offset; Set draws that offset and
 * Get undoes the XOR, so re-keying between the two changes what Get returns.
 */
#include "core/crypto/MaskedInt.h"

#include "core/crypto/Scramble.h"

// The offset starts at 0, so Get XORs this word with itself and yields 0.
MaskedInt::MaskedInt() : masked_(PermutationWord(Permutation(), 0)) {}

MaskedInt::~MaskedInt() = default;

TextBuffer MaskedInt::EncodedText() const {
  const uint32_t offset = static_cast<uint32_t>(Offset());
  const uint32_t word = PermutationWord(SharedScrambleTable(), offset);
  TextBuffer result(static_cast<int32_t>(word ^ static_cast<uint32_t>(Get())));
  result.AppendChar('i');
  result.AppendNumber(Offset());
  return result;
}

int32_t MaskedInt::Get() const {
  return static_cast<int32_t>(PermutationWord(Permutation(), Offset()) ^ masked_);
}

void MaskedInt::Set(int32_t value) {
  const uint32_t offset = static_cast<uint32_t>(DrawOffset());
  masked_ = PermutationWord(Permutation(), offset) ^ static_cast<uint32_t>(value);
}
