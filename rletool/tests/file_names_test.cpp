/*
 * Checks the text rules for names and arguments, without touching the disk: how an output name is
 * made from an input name, when two names count as the same file, and how an argument text is
 * split into two words. All three work on C strings, and the first and last also use fixed-size
 * buffer types, so the tables include long names and empty text.
 */
#include "file_names.h"

#include <gtest/gtest.h>

#include <string>

namespace rletool_test {
namespace {

struct NameCase {
  std::string input;
  std::string output;
  friend void PrintTo(const NameCase& c, std::ostream* out) { *out << c.input; }
};

class OutputNameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(OutputNameRule, ReplaceTheExtensionOfTheFileName) {
  rletool::OutputNameText output;
  rletool::MakeOutputName(GetParam().input.c_str(), output);
  EXPECT_EQ(std::string(output), GetParam().output);
}

// The extension starts at the last dot of the final path part, so "a.tar.gz" keeps "a.tar" and the
// dot in "dir.d/x" is left alone. A dot that opens the name, as in ".profile", starts no
// extension. The 126-letter name grows to 130 characters, which the output buffer must hold along
// with its terminator.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputNameRule,
    ::testing::Values(NameCase{"x.c", "x.RLE"}, NameCase{"data.bin", "data.RLE"},
                      NameCase{"TITLE.PIC", "TITLE.RLE"}, NameCase{"x.longer", "x.RLE"},
                      NameCase{"x", "x.RLE"}, NameCase{"x.", "x.RLE"},
                      NameCase{"../data/x.bin", "../data/x.RLE"},
                      NameCase{"..\\DATA\\X.BIN", "..\\DATA\\X.RLE"},
                      NameCase{"dir.d/x", "dir.d/x.RLE"}, NameCase{"C:X.BIN", "C:X.RLE"},
                      NameCase{"a.tar.gz", "a.tar.RLE"}, NameCase{".profile", ".profile.RLE"},
                      NameCase{"my file.txt", "my file.RLE"},
                      NameCase{std::string(126, 'n'), std::string(126, 'n') + ".RLE"},
                      NameCase{std::string(125, 'n') + ".", std::string(125, 'n') + ".RLE"}));

struct SameCase {
  const char* first;
  const char* second;
  bool same;
  friend void PrintTo(const SameCase& c, std::ostream* out) {
    *out << c.first << " | " << c.second;
  }
};

class SameNames : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameNames, FollowDosSpelling) {
  EXPECT_EQ(rletool::SameFileName(GetParam().first, GetParam().second), GetParam().same);
}

// Letter case and the two slash forms make no difference, but the full length counts: "x.RLE" is a
// mere prefix of "x.RLEX".
INSTANTIATE_TEST_SUITE_P(
    Pairs, SameNames,
    ::testing::Values(SameCase{"x.RLE", "x.RLE", true}, SameCase{"x.rle", "X.RLE", true},
                      SameCase{"d/x.RLE", "d\\x.rle", true}, SameCase{"x.RLE", "x.RLEX", false},
                      SameCase{"x.bin", "x.RLE", false}, SameCase{"", "", true}));

struct SplitCase {
  std::string text;
  bool two;
  std::string first;
  std::string second;
  friend void PrintTo(const SplitCase& c, std::ostream* out) {
    // Writes a tab visibly, so that "a<tab>b" can be told from a blank in the test output.
    for (char ch : c.text) *out << (ch == '\t' ? std::string("<tab>") : std::string(1, ch));
  }
};

class TwoWords : public ::testing::TestWithParam<SplitCase> {};

TEST_P(TwoWords, AreFoundBetweenBlanks) {
  const SplitCase& c = GetParam();
  // The buffer starts out all zero because std::string::copy adds no terminator.
  rletool::TailText text{};
  c.text.copy(text, c.text.size());
  const char* first = nullptr;
  const char* second = nullptr;
  // Must stop on a mismatch: building a std::string from a pointer that is still null is
  // undefined.
  ASSERT_EQ(rletool::SplitTwoWords(text, first, second), c.two);
  if (c.two) {
    EXPECT_EQ(std::string(first), c.first);
    EXPECT_EQ(std::string(second), c.second);
  }
}

// Blanks before, between and after the words do not count, and three words are refused just as one
// or none is.
INSTANTIATE_TEST_SUITE_P(Texts, TwoWords,
                         ::testing::Values(SplitCase{"a.RLE b", true, "a.RLE", "b"},
                                           SplitCase{"  a   b  ", true, "a", "b"},
                                           SplitCase{"a\tb", true, "a", "b"},
                                           SplitCase{"a", false, "", ""},
                                           SplitCase{"", false, "", ""},
                                           SplitCase{"a b c", false, "", ""}));

}  // namespace
}  // namespace rletool_test
