/*
 * Reads a font description into glyph records keyed by 16-bit character code and measures text
 * from them. Read takes the font-wide values, then the glyph entries, whose names GlyphCode turns
 * into codes. Lookups and measuring treat the space apart: it has a width of its own and no
 * record.
 */
#include "platform/graphics/GlyphTable.h"

#include <algorithm>

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<uint16_t> GlyphTable::GlyphCode(std::string_view name) {
  if (name.empty()) return 0;
  // Bytes above 127 stand for themselves too: the name is read byte by byte.
  if (name.size() == 1) return static_cast<uint8_t>(name[0]);
  // A lone "#" was already returned above as code 35, so here it begins a hexadecimal code.
  if (name[0] != '#') return std::nullopt;
  uint32_t code = 0;
  for (char c : name.substr(1)) {
    const int digit = HexDigit(c);
    if (digit < 0) return std::nullopt;
    // Masking at each digit keeps names of any length from overflowing: "#120AC" ends as 0x20AC.
    code = ((code << 4) | static_cast<uint32_t>(digit)) & 0xFFFF;
  }
  return static_cast<uint16_t>(code);
}

void GlyphTable::Read(PropertyNode* root) {
  if (root == nullptr) return;
  PropertyAbstract* info = root->FindChild("charsetinfo");
  if (info != nullptr && info->AsNode() != nullptr) ReadInfo(info->AsNode());
  PropertyAbstract* charset = root->FindChild("charset");
  if (charset == nullptr || charset->AsVector() == nullptr) return;
  for (const Ref<PropertyAbstract>& entry : charset->AsVector()->Children()) {
    if (PropertyNode* node = entry->AsNode()) ReadGlyph(node);
  }
}

void GlyphTable::ReadInfo(PropertyNode* info) {
  // Each current value is passed as the default, so a missing key leaves it unchanged.
  sidePad_ = info->GetInt("sidepad", sidePad_);
  topPad_ = info->GetInt("toppad", topPad_);
  bottomPad_ = info->GetInt("bottompad", bottomPad_);
  charSpacing_ = info->GetInt("charspacing", charSpacing_);
  spaceWidth_ = info->GetInt("spacewidth", spaceWidth_);
  lineHeight_ = info->GetInt("lineheight", lineHeight_);
  baseline_ = info->GetInt("baseline", baseline_);
}

void GlyphTable::ReadGlyph(PropertyNode* entry) {
  std::optional<uint16_t> code = GlyphCode(entry->Name());
  if (!code) return;
  // Descriptions list the double quote first and the apostrophe as a second entry
  // named by a double quote.
  if (*code == u'"' && glyphs_.count(*code) != 0) code = u'\'';
  // An existing record is reused, but every field is assigned below, so nothing of a replaced
  // entry survives.
  GlyphRecord& glyph = glyphs_[*code];
  glyph.x = entry->GetInt("x", 0);
  glyph.y = entry->GetInt("y", 0);
  glyph.w = entry->GetInt("w", 0);
  glyph.h = entry->GetInt("h", 0);
  glyph.advance = entry->GetInt("width", 0);
  glyph.offsetx = entry->GetInt("offsetx", 0);
  // The last glyph read decides the height: entries of 15 and then 12 leave 12.
  height_ = glyph.h;
}

const GlyphRecord* GlyphTable::Find(char16_t character) const {
  if (character == kSpace) return nullptr;
  auto found = glyphs_.find(static_cast<uint16_t>(character));
  return found == glyphs_.end() ? nullptr : &found->second;
}

bool GlyphTable::HasGlyph(char16_t character) const {
  return character == kSpace || Find(character) != nullptr;
}

int32_t GlyphTable::MeasureText(std::u16string_view text, int32_t start, int32_t count,
                                bool precise) const {
  const int64_t length = static_cast<int64_t>(text.size());
  const int64_t first = std::max<int64_t>(start, 0);
  // The sum is made in 64 bits, so a large start and count cannot overflow. Start -2 with count 5
  // measures characters 0 to 2.
  const int64_t end = count == kToEnd ? length : std::min<int64_t>(int64_t{start} + count, length);
  int64_t total = 0;
  for (int64_t i = first; i < end; ++i) {
    const char16_t c = text[static_cast<size_t>(i)];
    if (c == kSpace) {
      total += spaceWidth_ + charSpacing_;
      continue;
    }
    const GlyphRecord* glyph = Find(c);
    if (glyph == nullptr) continue;
    // Take side pad 2, spacing 1, A with advance 10 and offset 1, and B with advance 8 and width
    // 11. Plain "AB" gives 11 + 9 + 4 = 24; precise gives (10 - 1 + 1) + (12 + 1) + 4 = 27. A
    // trailing space gets no such widening.
    total += precise && i == end - 1 ? std::max(glyph->w, glyph->advance) + 1 : glyph->advance;
    if (precise && i == first) total -= glyph->offsetx;
    total += charSpacing_;
  }
  return static_cast<int32_t>(total + 2 * int64_t{sidePad_});
}
