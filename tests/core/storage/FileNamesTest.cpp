#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/storage/FileNames.h"

TEST(EscapeFileName, ReplacesEachReservedCharacterByItsCode) {
  struct Case {
    const char* text;
    bool keepSpaces;
    const char* expected;
  } cases[] = {
      {"a_b c", false, "a___b_0_c"},
      {"a_b c", true, "a___b c"},
      {"x:y?", false, "x_5_y_6_"},
      {" \\/*|:?\"<>", false, "_0__1__2__3__4__5__6__7__8__9_"},
      {"Ann-Marie 2", true, "Ann-Marie 2"},
      {"\xe9t\xe9", false, "\xe9t\xe9"},  // bytes above 127 are copied
      {"...", false, "..."},
      {".hidden", false, ".hidden"},
      {"tab\there\x1f\x7f", true, "tab_x09_here_x1F__x7F_"},
      {"\n", false, "_x0A_"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeFileName(c.text, c.keepSpaces), c.expected) << c.text;
  }
  // A zero byte would cut the path short at every C call.
  EXPECT_EQ(EscapeFileName(std::string("a\0b", 3), false), "a_x00_b");
  EXPECT_EQ(EscapeFileName(std::string(1, '\0'), true), "_x00_");
}

TEST(EscapeFileName, NeverNamesTheFolderItselfOrItsParent) {
  for (bool keepSpaces : {false, true}) {
    EXPECT_EQ(EscapeFileName("", keepSpaces), "_-_");
    EXPECT_EQ(EscapeFileName(".", keepSpaces), "_._");
    EXPECT_EQ(EscapeFileName("..", keepSpaces), "_.._");
  }
}

// Every text over a small alphabet up to four characters gets its own name, none of
// which is "", "." or "..", or holds a "/".
TEST(EscapeFileName, DifferentTextsGiveDifferentSafeNames) {
  const std::string alphabet = std::string("_05 :./-ax\t", 11) + '\0';
  std::vector<std::string> texts = {""};
  for (size_t begin = 0, length = 0; length < 4; ++length) {
    size_t end = texts.size();
    for (size_t i = begin; i < end; ++i) {
      for (char c : alphabet) texts.push_back(texts[i] + c);
    }
    begin = end;
  }
  for (bool keepSpaces : {false, true}) {
    std::set<std::string> names;
    for (const std::string& text : texts) {
      std::string name = EscapeFileName(text, keepSpaces);
      EXPECT_TRUE(name != "" && name != "." && name != "..") << text;
      EXPECT_EQ(name.find('/'), std::string::npos) << text;
      EXPECT_FALSE(HoldsZeroByte(name)) << text;
      names.insert(name);
    }
    EXPECT_EQ(names.size(), texts.size());
  }
}

TEST(FileNames, PathAndNameParts) {
  EXPECT_EQ(NormalisePath("media\\\\images\\a.png"), "media/images/a.png");
  EXPECT_EQ(NormalisePath("a///b\\/c//"), "a/b/c/");
  EXPECT_EQ(NormalisePath(""), "");

  // Agrees with posixpath.basename on normalised paths.
  struct Part {
    const char* path;
    const char* name;
  } parts[] = {
      {"media\\sounds\\click.ogg", "click.ogg"},
      {"media/sounds/click.ogg", "click.ogg"},
      {"click.ogg", "click.ogg"},
      {"media/sounds/", ""},
      {"/", ""},
  };
  for (const Part& p : parts) EXPECT_EQ(GetFileNamePart(p.path), p.name) << p.path;

  struct Extension {
    const char* name;
    const char* extension;
    const char* stem;
  } extensions[] = {
      {"Click.OGG", "ogg", "Click"},
      {"click.ogg", "ogg", "click"},
      {"archive.tar.GZ", "gz", "archive.tar"},
      {"README", "readme", "README"},  // no dot: the whole name both times
      {".bashrc", "bashrc", ""},       // the last dot counts, even in first place
      {"trailing.", "", "trailing"},
  };
  for (const Extension& e : extensions) {
    EXPECT_EQ(GetExtensionLower(e.name), e.extension) << e.name;
    EXPECT_EQ(GetNameWithoutExtension(e.name), e.stem) << e.name;
  }
}
