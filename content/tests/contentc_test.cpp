// The contentc command: outputs on success, nothing written on failure.
#include <gtest/gtest.h>

#include <cstdlib>

#include "test_magazine.h"

namespace content::testing {
namespace {

// The status is the raw value from std::system, not a decoded exit code, so the tests compare it
// with 0 and nothing else.
struct CommandRun {
  int status = 0;
  std::string errors;
};

// Runs the real executable through the shell, which handles the redirection of stderr into
// errors.txt. The outputs land in the magazine's root beside issue/ and art/, so they go away with
// the temporary folder.
CommandRun RunContentc(const TestMagazine& magazine) {
  const auto out = magazine.root();
  const std::string command = std::string(CONTENTC_PATH) + " --issue " + magazine.issue().string() + " --art " +
                              magazine.art().string() + " --source " + (out / "image.cpp").string() + " --image " +
                              (out / "image.img").string() + " --depfile " + (out / "image.d").string() + " 2> " +
                              (out / "errors.txt").string();
  const int status = std::system(command.c_str());
  return {status, ReadFile(out / "errors.txt")};
}

TEST(Contentc, WritesTheImageItsSourceAndItsDependencies) {
  TestMagazine magazine;
  const CommandRun run = RunContentc(magazine);
  ASSERT_EQ(run.status, 0) << run.errors;
  // The same sources are built again in this process, which gives the bytes the command's file
  // must match exactly.
  const BuildResult result = magazine.build();
  ASSERT_TRUE(result.image);
  const std::string image = ReadFile(magazine.root() / "image.img");
  EXPECT_EQ(std::vector<uint8_t>(image.begin(), image.end()), result.image->bytes);
  const std::string source = ReadFile(magazine.root() / "image.cpp");
  EXPECT_NE(source.find("const uint32_t ContentImageSize = " + std::to_string(image.size()) + ";"), std::string::npos);
  // One relocation for each of the six zones, so the count does not depend on the texts.
  EXPECT_NE(source.find("const uint16_t ContentRelocationCount = 6;"), std::string::npos);
  const std::string depfile = ReadFile(magazine.root() / "image.d");
  EXPECT_NE(depfile.find((magazine.issue() / "article.txt").string()), std::string::npos);
  EXPECT_NE(depfile.find((magazine.art() / "background.png").string()), std::string::npos);
}

TEST(Contentc, RefusesABadSourceAndLeavesTheOutputsAlone) {
  TestMagazine magazine;
  // The euro sign has no byte in the code page. It follows the four characters "not " on the
  // second line, hence the position 2:5 expected below.
  magazine.write("issue/article.txt", "fine\nnot € fine\n");
  // Just one of the three outputs exists beforehand, so the test sees both an old file being kept
  // and absent files staying absent.
  magazine.write("image.img", "earlier image");
  const CommandRun run = RunContentc(magazine);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.errors.find((magazine.issue() / "article.txt").string() + ":2:5: character"), std::string::npos)
      << run.errors;
  EXPECT_EQ(ReadFile(magazine.root() / "image.img"), "earlier image");
  EXPECT_FALSE(std::filesystem::exists(magazine.root() / "image.cpp"));
  EXPECT_FALSE(std::filesystem::exists(magazine.root() / "image.d"));
}

// The image, its source and its depfile go together: a depfile that cannot
// be written keeps the older image and source.
TEST(Contentc, ReplacesNoOutputWhenOneCannotBeWritten) {
  TestMagazine magazine;
  magazine.write("image.img", "earlier image");
  magazine.write("image.cpp", "earlier source");
  // A directory under the depfile's name makes this one output impossible to write, while the
  // other two paths stay writable. An implementation that replaced files one by one would already
  // have changed them.
  std::filesystem::create_directory(magazine.root() / "image.d");
  const CommandRun run = RunContentc(magazine);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.errors.find("image.d"), std::string::npos) << run.errors;
  EXPECT_EQ(ReadFile(magazine.root() / "image.img"), "earlier image");
  EXPECT_EQ(ReadFile(magazine.root() / "image.cpp"), "earlier source");
}

TEST(Contentc, PrintsWarningsAndBuilds) {
  TestMagazine magazine;
  // The 44 x's fill the visible width, so the first hidden letter is in column 45, where the
  // warning must point. It must not change the exit status.
  magazine.write("issue/article.txt", std::string(44, 'x') + "hidden\n");
  const CommandRun run = RunContentc(magazine);
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.errors.find("article.txt:1:45: warning: "), std::string::npos) << run.errors;
  EXPECT_TRUE(std::filesystem::exists(magazine.root() / "image.img"));
}

}  // namespace
}  // namespace content::testing
