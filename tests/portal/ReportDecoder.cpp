#include "tests/portal/ReportDecoder.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>

#include "core/crypto/CipherConstants.h"
#include "core/crypto/Scramble.h"
#include "core/crypto/StreamCipher.h"
#include "os/ascii/Ascii.h"

namespace {

// "00" stands for an enciphered byte that came out as zero.
std::string HexBytes(const std::string& hex) {
  std::string bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(HexDigitValue(hex[i]) * 16 + HexDigitValue(hex[i + 1])));
  }
  return bytes;
}

std::string Decipher(const uint8_t* permutation, int key, const std::string& bytes) {
  std::string plain;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t k = CipherKeyByte(permutation[(static_cast<size_t>(key) + i) & 0xFF]);
    plain.push_back(static_cast<char>(static_cast<uint8_t>(bytes[i]) ^ k));
  }
  return plain;
}

unsigned long ZlibCrc(const std::string& text) {
  return crc32(0, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
}

std::string UrlDecode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out.push_back(' ');
    } else if (text[i] == '%' && i + 2 < text.size()) {
      out.push_back(
          static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2])));
      i += 2;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

QueryPairs SplitQuery(const std::string& query) {
  QueryPairs pairs;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    const size_t equals = pair.find('=');
    pairs.emplace_back(UrlDecode(pair.substr(0, equals)),
                       equals == std::string::npos ? "" : UrlDecode(pair.substr(equals + 1)));
    start = end + 1;
  }
  return pairs;
}

// Fills the result when the query ends in "&crc32=" and the CRC-32 of what precedes it.
DecodedQuery Checked(int key, const std::string& query) {
  DecodedQuery result;
  result.key = key;
  result.query = query;
  const size_t mark = query.rfind("&crc32=");
  if (mark == std::string::npos) return result;
  result.ok = std::to_string(ZlibCrc(query.substr(0, mark))) == query.substr(mark + 7);
  result.pairs = SplitQuery(query);
  return result;
}

}  // namespace

DecodedQuery DecodeReport(const std::string& cipherdata) {
  const std::string bytes = HexBytes(cipherdata);
  if (bytes.empty()) return {};
  const int key = static_cast<uint8_t>(bytes[0]);
  return Checked(key, Decipher(SharedScrambleTable(), key, bytes.substr(1)));
}

DecodedQuery DecodeScorePage(const std::string& cipherdata, const std::string& visitId) {
  const std::string bytes = HexBytes(cipherdata);
  if (bytes.size() < 3) return {};
  const int key = static_cast<uint8_t>(bytes.back());
  const std::string body = bytes.substr(0, bytes.size() - 1);
  StreamCipher cipher;
  TextBuffer keyText;
  for (char c : visitId) keyText.AppendChar(c);
  cipher.KeyFromText(keyText);
  // The enciphered query may hold a "C" itself: the split is the one whose CRC fits.
  for (size_t split = body.rfind('C'); split != std::string::npos && split > 0;
       split = body.rfind('C', split - 1)) {
    const std::string crc = body.substr(split + 1);
    if (crc.empty() || crc.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string query = Decipher(cipher.Permutation(), key, body.substr(0, split));
    if (std::to_string(ZlibCrc(query)) != crc) continue;
    return Checked(key, query);
  }
  return {};
}

std::string CipherDataOf(const std::string& url) {
  const size_t mark = url.find("cipherdata=");
  return mark == std::string::npos ? "" : url.substr(mark + 11);
}

int MaskedTextValue(const std::string& text) {
  const size_t i = text.find('i');
  if (i == std::string::npos) return 0;
  const auto masked = static_cast<uint32_t>(std::strtol(text.substr(0, i).c_str(), nullptr, 10));
  const auto offset = static_cast<uint32_t>(std::atoi(text.c_str() + i + 1));
  return static_cast<int>(masked ^ PermutationWord(SharedScrambleTable(), offset));
}
