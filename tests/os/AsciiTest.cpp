#include <gtest/gtest.h>

#include <string>

#include "os/ascii/Ascii.h"

TEST(Ascii, FoldsOnlyTheLettersAToZWhateverTheCharacterWidth) {
  std::string narrow = "AZaz@[`{09_\xC4\xD6\xFF";
  LowerAsciiInPlace(narrow);
  EXPECT_EQ(narrow, "azaz@[`{09_\xC4\xD6\xFF");
  std::u16string wide = u"QUIZ \u00C4\u0130\uFF21";
  LowerAsciiInPlace(wide);
  EXPECT_EQ(wide, u"quiz \u00C4\u0130\uFF21");
}

TEST(Ascii, HexDigitsRoundTripEveryByte) {
  for (int value = 0; value < 256; ++value) {
    std::string text;
    AppendHexByte(text, static_cast<uint8_t>(value));
    ASSERT_EQ(text.size(), 2u);
    EXPECT_EQ(HexDigitValue(text[0]) * 16 + HexDigitValue(text[1]), value) << text;
    EXPECT_EQ(text.find_first_of("abcdef"), std::string::npos) << text;
  }
  EXPECT_EQ(HexDigitValue('f'), 15);
  EXPECT_EQ(HexDigitValue(u'b'), 11);
  for (char c : std::string("/:@G`g \xFF")) EXPECT_EQ(HexDigitValue(c), -1) << c;
  EXPECT_EQ(HexDigitValue(u'\uFF10'), -1);  // a full-width digit is no hex digit
}
