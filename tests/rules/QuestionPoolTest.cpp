// The question file reader: fields of the first 32 characters, line kinds, texts,
// categories, and the checks on the file's form.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"
#include "rules/CategoryKeys.h"
#include "rules/QuestionPool.h"
#include "tests/rules/GameData.h"
#include "tests/rules/PlainQuestionParser.h"

namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

const CategoryKeys kKeys = {u"geo", u"sci", u"hist", u"lang", u"music", u"sport"};

// Narrow, with the control characters visible.
std::string Shown(const WString& text) {
  std::string shown;
  for (char16_t c : text) {
    if (c == u'\r') {
      shown += "<CR>";
    } else if (c < 0x20 || c > 0x7E) {
      shown += "<" + std::to_string(static_cast<int>(c)) + ">";
    } else {
      shown += static_cast<char>(c);
    }
  }
  return shown;
}

// One line per question: "<category> <number> <text> | <answer> | ...".
Lines Describe(const QuestionPool& pool) {
  Lines lines;
  for (int32_t category = 0; category < QuestionPool::kCategoryCount; ++category) {
    for (const Ref<Question>& question : pool.GetQuestions(category)) {
      EXPECT_EQ(question->GetCategory(), category);
      std::string line = std::to_string(category) + " " + std::to_string(question->GetNumber()) +
                         " " + Shown(question->GetText());
      for (const WString& answer : question->GetAnswers()) line += " | " + Shown(answer);
      lines.push_back(line);
    }
  }
  return lines;
}

Lines Parsed(const std::u16string& text, const CategoryKeys& keys = kKeys) {
  const std::string bytes = QuestionFileBytes(text);
  Ref<QuestionPool> pool(new QuestionPool());
  EXPECT_TRUE(pool->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys));
  return Describe(*pool);
}

struct ParseCase {
  const char* name;
  std::u16string file;
  Lines pool;
};

// 24 letters: with "Q_geo_1 " in front they fill the 32 characters that are split.
const std::u16string kFill24 = u"abcdefghijklmnopqrstuvwx";

const ParseCase kParseCases[] = {
    {"the first question of a category is number 1; answers keep file order",
     u"Q_geo_1 Capital?\r\nA_geo_1_1 Paris\r\nA_geo_1_2 Lyon\r\n",
     {"0 1 Capital? | Paris | Lyon"}},
    {"category keys match without regard to case",
     u"Q_GeO_1 Up?\r\nA_gEO_1_1 Yes\r\n",
     {"0 1 Up? | Yes"}},
    {"lines ended by LF alone", u"Q_sci_1 Q\nA_sci_1_1 a\n", {"1 1 Q | a"}},
    {"a last line without a line feed is kept", u"Q_sci_1 Q\r\nA_sci_1_1 last", {"1 1 Q | last"}},
    {"only the CR before the line feed goes",
     u"Q_sci_1 Q\r\r\nA_sci_1_1 \ra\r\n",
     {"1 1 Q<CR> | <CR>a"}},
    {"five fields in the first 32 characters: the line is skipped",
     u"Q_geo_1 Q\r\nA_geo_1_1_x a\r\n",
     {"0 1 Q"}},
    {"underscores after the 32nd character are text",
     u"Q_geo_1 " + kFill24 + u"_y_z\r\n",
     {"0 1 abcdefghijklmnopqrstuvwx_y_z"}},
    {"an underscore as the 32nd character adds no empty field",
     u"Q_geo_1 " + kFill24.substr(1) + u"_tail\r\n",
     {"0 1 bcdefghijklmnopqrstuvwx_tail"}},
    {"an underscore early in a question's text makes it an answer",
     u"Q_geo_1 First\r\nQ_geo_2 a_b\r\n",
     {"0 1 First | a_b"}},
    {"two underscores make an empty field; without a space the line is the text",
     u"Q_geo_1 Q\r\nA_geo__x\r\n",
     {"0 1 Q | A_geo__x"}},
    {"a key of no category is skipped", u"Q_xyz_1 Q\r\nA_xyz_1_1 a\r\nQ_sci_1 S\r\n", {"1 1 S"}},
    {"an answer before any question of its category is skipped",
     u"A_geo_1_1 orphan\r\nQ_sci_1 S\r\nA_geo_1_1 orphan\r\nQ_geo_1 Q\r\nA_geo_1_1 a\r\n",
     {"0 1 Q | a", "1 1 S"}},
    {"an answer joins the last question so far of its own category",
     u"Q_geo_1 G1\r\nQ_sci_1 S1\r\nA_geo_1_1 g\r\nQ_geo_2 G2\r\nA_sci_1_1 s\r\nA_geo_2_1 g2\r\n",
     {"0 1 G1 | g", "0 2 G2 | g2", "1 1 S1 | s"}},
    {"empty lines and lines of one or two fields are skipped",
     u"\r\n\r\nhello\r\nQ_geo\r\n_\r\nQ_geo_1 Q\r\n\r\n",
     {"0 1 Q"}},
    {"numbers count within each category",
     u"Q_sport_9 P1\r\nQ_hist_1 H1\r\nQ_sport_1 P2\r\nQ_music_1 M1\r\nQ_lang_1 L1\r\n",
     {"2 1 H1", "3 1 L1", "4 1 M1", "5 1 P1", "5 2 P2"}},
    {"a zero unit is text, not the end of the file",
     u"Q_geo_1 a\0b\r\nA_geo_1_1 c\r\n"s,
     {"0 1 a<0>b | c"}},
    {"text beyond the Basic Latin block is kept as it is",
     u"Q_lang_1 \u00c9t\u00e9 \u2013 \U0001F600\r\n",
     {"3 1 <201>t<233> <8211> <55357><56832>"}},
};

TEST(QuestionParserTest, LinesBecomeQuestionsAndAnswersByTheirFields) {
  for (const ParseCase& c : kParseCases) {
    EXPECT_EQ(Parsed(c.file), c.pool) << c.name;
  }
}

TEST(QuestionParserTest, ACategoryWithoutAKeyTakesNoLines) {
  CategoryKeys keys = kKeys;
  keys[2].clear();
  // Field 2 of "Q__1" is empty: it must not fall into the category without a key.
  EXPECT_EQ(Parsed(u"Q__1 x\r\nQ_hist_1 h\r\nQ_sci_1 s\r\n", keys), Lines({"1 1 s"}));
}

TEST(QuestionParserTest, OnlyUtf16LittleEndianWithItsMarkIsRead) {
  const std::string body = QuestionFileBytes(u"Q_geo_1 Q\r\n").substr(2);
  std::string bigEndian = "\xFE\xFF";
  for (size_t i = 0; i < body.size(); i += 2) bigEndian += {body[i + 1], body[i]};
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
    int questions;
  };
  const Case cases[] = {
      {"empty", "", false, 0},
      {"half a mark", "\xFF", false, 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBFQ_geo_1 Q\r\n", false, 0},
      {"UTF-8 without a mark", "Q_geo_1 Q\r\n", false, 0},
      {"big-endian", bigEndian, false, 0},
      {"little-endian without the mark", body, false, 0},
      {"the mark alone", "\xFF\xFE", true, 0},
      {"an odd last byte is no unit", "\xFF\xFE" + body + "\x41", true, 1},
      {"a file cut inside a unit", "\xFF\xFE" + body.substr(0, body.size() - 3), true, 1},
  };
  for (const Case& c : cases) {
    Ref<QuestionPool> pool(new QuestionPool());
    EXPECT_EQ(pool->Parse(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size(), kKeys),
              c.read)
        << c.name;
    EXPECT_EQ(pool->TotalCount(), c.questions) << c.name;
  }
  Ref<QuestionPool> pool(new QuestionPool());
  EXPECT_FALSE(pool->Parse(nullptr, 10, kKeys));
}

TEST(QuestionParserTest, ParsingAppendsToWhatThePoolHolds) {
  const std::string first = QuestionFileBytes(u"Q_geo_1 G1\r\n");
  const std::string second = QuestionFileBytes(u"Q_geo_1 G2\r\nA_geo_1_1 a\r\n");
  Ref<QuestionPool> pool(new QuestionPool());
  pool->Parse(reinterpret_cast<const uint8_t*>(first.data()), first.size(), kKeys);
  pool->Parse(reinterpret_cast<const uint8_t*>(second.data()), second.size(), kKeys);
  EXPECT_EQ(Describe(*pool), Lines({"0 1 G1", "0 2 G2 | a"}));
  pool->ClearCategory(0);
  pool->ClearCategory(6);
  EXPECT_EQ(pool->TotalCount(), 0);
  EXPECT_EQ(pool->At(0, 0), nullptr);
  EXPECT_EQ(pool->Count(-1), 0);
}

// Files of random lines built from the pieces the reader looks at (underscores, spaces,
// CR, LF, keys in any case, lines around 32 units, units whose low byte is an LF, odd
// sizes), each parsed by the reader and by the plain reader it replaced.
TEST(QuestionParserTest, AgreesWithThePlainReaderOnRandomFiles) {
  const std::u16string pieces[] = {
      u"_",  u"__",  u" ",      u"\r",     u"\n",     u"\r\n", u"Q",
      u"A",  u"geo", u"GeO",    u"sport",  u"hist",   u"xyz",  u"1",
      u"23", u"ab",  u"\u010a", u"\u0a00", u"\u00e9", u"\0",   u"abcdefghijklmnop"};
  const std::u16string prefixes[] = {u"Q_geo_1 ",     u"A_geo_1_2 ", u"Q_Sport_3 ",
                                     u"A_sport_3_1 ", u"Q_hist_1",   u"A_lang_2_1 "};
  uint32_t seed = 1406;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  CategoryKeys keys = kKeys;
  for (int round = 0; round < 400; ++round) {
    keys[3] = round % 5 == 0 ? u"" : kKeys[3];
    std::u16string text;
    const uint32_t lines = 1 + next(30);
    for (uint32_t line = 0; line < lines; ++line) {
      if (next(3) != 0) text += prefixes[next(std::size(prefixes))];
      for (uint32_t i = next(12); i > 0; --i) text += pieces[next(std::size(pieces))];
      if (next(8) != 0) text += next(2) ? u"\r\n" : u"\n";
    }
    std::string bytes = QuestionFileBytes(text);
    if (next(4) == 0) bytes.push_back('\n');
    if (next(4) == 0) bytes.resize(bytes.size() - std::min<size_t>(bytes.size(), next(4)));
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    Ref<QuestionPool> fast(new QuestionPool());
    Ref<QuestionPool> plain(new QuestionPool());
    ASSERT_EQ(fast->Parse(data, bytes.size(), keys, round % 2 == 0),
              PlainParseQuestions(data, bytes.size(), keys, *plain))
        << round;
    ASSERT_EQ(Describe(*fast), Describe(*plain)) << round << ": " << Shown(text);
  }
}

TEST(QuestionTest, AnswersAndAnEmptySlot) {
  const std::string bytes =
      QuestionFileBytes(u"Q_geo_1 Q\r\nA_geo_1_1 a\r\nA_geo_1_2 .\r\nA_geo_1_3 ..\r\n");
  Ref<QuestionPool> pool(new QuestionPool());
  pool->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), kKeys);
  Question* question = pool->At(0, 0);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetAnswer(0), u"a");
  EXPECT_EQ(question->GetAnswer(3), u"");
  EXPECT_EQ(question->GetAnswer(-1), u"");
  EXPECT_TRUE(question->HasAnswerText(0));
  EXPECT_FALSE(question->HasAnswerText(1));
  EXPECT_TRUE(question->HasAnswerText(2));
  EXPECT_FALSE(question->HasAnswerText(3));
}

TEST(QuestionTest, TheCategoryNameIsTheWideTextOfItsEntry) {
  GlobalVariables::Create();
  Ref<PropertyVector> names(new PropertyVector("GLOBAL_CATEGORY_NAMES"));
  names->Add(new PropertyValue("", WString(u"G\u00e9ographie")));
  names->Add(new PropertyValue("", WString(u"\u79d1\u5b66")));
  GlobalVariables::StoreVector(names.get());
  EXPECT_EQ(Question(1, u"", 0).GetCategoryName(), u"G\u00e9ographie");
  EXPECT_EQ(Question(1, u"", 1).GetCategoryName(), u"\u79d1\u5b66");
  EXPECT_EQ(Question(1, u"", 2).GetCategoryName(), u"");
  EXPECT_EQ(Question().GetCategoryName(), u"");
  GlobalVariables::ReleaseInstance();
  EXPECT_EQ(Question(1, u"", 0).GetCategoryName(), u"");
}

TEST(CategoryKeysTest, KeysComeFromTheFirstRecordOfEachNumber) {
  GlobalVariables::Create();
  Ref<PropertyVector> records(new PropertyVector("CATEGORY"));
  auto add = [&](const char* key, const char* number) {
    Ref<PropertyNode> record(new PropertyNode("", "Category"));
    if (key != nullptr) record->Add(new PropertyValue("idQuestion", key, Typing::Untyped));
    if (number != nullptr) record->Add(new PropertyValue("idCategory", number, Typing::Untyped));
    records->Add(record.get());
  };
  add("GEO", "0");
  add("other", "0");
  add("Sci", "1");
  add("lost", nullptr);
  add(nullptr, "3");
  add("sport", "5");
  GlobalVariables::StoreVector(records.get());
  EXPECT_EQ(GetCategoryKey(0), u"GEO");
  EXPECT_EQ(GetCategoryKey(2), u"");
  EXPECT_EQ(GetCategoryKey(3), u"");
  EXPECT_EQ(ReadCategoryKeys(), (CategoryKeys{u"geo", u"sci", u"", u"", u"", u"sport"}));
  GlobalVariables::ReleaseInstance();
  EXPECT_EQ(GetCategoryKey(0), u"");
}

}  // namespace
