#pragma once
// The test side of the portal's enciphered queries: what the portal does with a
// "cipherdata" value, written apart from the game's encoder.

#include <string>
#include <utility>
#include <vector>

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

struct DecodedQuery {
  bool ok = false;
  int key = 0;
  std::string query;  // the plain query, "&crc32=" included
  QueryPairs pairs;   // URL-decoded, in order
};

// The report: the key number in the first byte, the query under the shared
// permutation from the key number on. Checks the query's own CRC-32.
DecodedQuery DecodeReport(const std::string& cipherdata);
// The score page: the query under the permutation keyed from the visit id, then "C"
// and the query's CRC-32, then the key number in the last byte. Checks both CRCs.
DecodedQuery DecodeScorePage(const std::string& cipherdata, const std::string& visitId);

// The value of the "cipherdata" parameter of a URL or a request path.
std::string CipherDataOf(const std::string& url);
// The value of a masked number's text ("<word>i<offset>").
int MaskedTextValue(const std::string& text);
