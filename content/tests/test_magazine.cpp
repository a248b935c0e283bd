/*
 * Gives a test its own magazine on disk, which builds as it stands and can be damaged one file at
 * a time. The constructor makes a fresh folder, copies the art into it and writes the issue's
 * texts; write and edit then change files before a build, and the destructor removes the folder.
 * Edits to the art touch just the copy.
 */
#include "test_magazine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

namespace content::testing {

const std::filesystem::path ArtFolder = CONTENT_ART_DIR;
const std::filesystem::path FixtureFolder = CONTENT_FIXTURE_DIR;

namespace {

std::filesystem::path FreshFolder() {
  // There is no current test outside a running one, hence the fallback name.
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "content";
  for (char& c : name) {
    // Parameterised tests have a slash in their names, which would split the folder name into two
    // levels.
    if (c == '/') c = '_';
  }
  std::random_device random;
  const auto folder = std::filesystem::temp_directory_path() / ("content-test-" + name + "-" + std::to_string(random()));
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

TestMagazine::TestMagazine() : root_(FreshFolder()) {
  // Opening a file for writing does not create its folder, so issue/ must exist before the first
  // write.
  std::filesystem::create_directories(issue());
  std::filesystem::copy(ArtFolder, art(), std::filesystem::copy_options::recursive);
  write("issue/magazine.txt",
        "# test magazine\n"
        "zone 0 menu.txt\n"
        "  line 0 zone 1\n"
        "zone 1 first.txt\n"
        "  line 0 article.txt\n"
        "zone 2 contents.txt\n"
        "zone 3 contents.txt\n"
        "zone 4 contents.txt\n"
        "zone 5 contents.txt\n");
  write("issue/menu.txt", "1. Section\n");
  write("issue/first.txt", "1. Article\n");
  write("issue/contents.txt", "Nothing here yet\n");
  write("issue/article.txt", "Text.\n@page\nMore.\n");
}

TestMagazine::~TestMagazine() {
  // The overload with an error code does not throw for a failed removal; an exception leaving a
  // destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void TestMagazine::write(const std::string& relativePath, const std::string& text) const {
  std::ofstream(root_ / relativePath, std::ios::binary | std::ios::trunc) << text;
}

void TestMagazine::edit(const std::string& relativePath, const std::string& from, const std::string& to) const {
  std::string text = ReadFile(root_ / relativePath);
  // An edit that matches nothing fails the test, which would otherwise go on with an undamaged
  // file.
  if (text.find(from) == std::string::npos) ADD_FAILURE() << relativePath << " has no \"" << from << "\"";
  // The search resumes behind the inserted text, so replacing "a" with "aa" ends and does not
  // match its own output.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  write(relativePath, text);
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string.
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace content::testing
