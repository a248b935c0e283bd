// A small, valid magazine written into a temporary folder, for tests that
// break one thing at a time.
#pragma once

#include <filesystem>
#include <string>

#include "build.h"

namespace content::testing {

extern const std::filesystem::path ArtFolder;
extern const std::filesystem::path FixtureFolder;

class TestMagazine {
 public:
  // Writes issue/ (a main menu, one section with one article, four empty
  // sections) and a copy of the real art/ under a fresh temporary folder.
  TestMagazine();
  ~TestMagazine();
  TestMagazine(const TestMagazine&) = delete;
  TestMagazine& operator=(const TestMagazine&) = delete;

  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path issue() const { return root_ / "issue"; }
  std::filesystem::path art() const { return root_ / "art"; }

  // Replaces a file, relative to the root ("issue/article.txt").
  void write(const std::string& relativePath, const std::string& text) const;
  // Replaces every `from` in a file with `to`.
  void edit(const std::string& relativePath, const std::string& from, const std::string& to) const;

  BuildResult build() const { return BuildContentImage({issue(), art()}); }

 private:
  std::filesystem::path root_;
};

std::string ReadFile(const std::filesystem::path& path);

}  // namespace content::testing
