// Names of data files match exactly first and then in any case, as data copied from a FAT disk
// needs; where that leaves a choice between names, the open fails and names them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/errors.h"
#include "platform/machine/file_names.h"
#include "platform/machine/files.h"
#include "support/temp_folder.h"

namespace qf {
namespace {

// One folder listing and the name asked for in it. The rows with names that differ only in case
// need a file system that keeps such names apart.
struct Case {
  std::vector<std::string> present;
  std::string name;
  std::string found;  // the entry opened; "" when none exists
};

TEST(FileNames, ExactNameFirstThenTheOneInAnotherCase) {
  const Case cases[] = {
      {{"ZQMenu"}, "ZQMenu", "ZQMenu"},
      {{"ZQMENU"}, "ZQMenu", "ZQMENU"},
      {{"zqmenu", "ZQMenu", "ZQMENU"}, "ZQMenu", "ZQMenu"},
      {{"386.rnd"}, "386.RND", "386.rnd"},
      {{"ZQMenu2", "ZQMen"}, "ZQMenu", ""},
      {{}, "ZQMenu", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " among " + std::to_string(c.present.size()) + " files");
    test::TempFolder folder("qf-names");
    // Each file holds its own name as its first line, so the line read later tells which entry was
    // really opened.
    for (const auto& entry : c.present) folder.Write(entry, entry + "\r\n");
    // With no match the search gives back the path of the name as it was asked for, not an empty
    // string. "ZQMenu2" and "ZQMen" show that a longer or shorter name is no match.
    const std::string expected = folder.Path(c.found.empty() ? c.name : c.found);
    EXPECT_EQ(FindFileName(folder.path().string(), c.name), expected);

    Files files;
    files.SetFolder(folder.path().string());
    if (c.found.empty()) {
      try {
        files.OpenInput(1, c.name);
        ADD_FAILURE() << "opened a file that is not there";
      } catch (const ProgramError& e) {
        EXPECT_EQ(std::string(e.what()), "file not found: " + c.name);
      }
    } else {
      files.OpenInput(1, c.name);
      EXPECT_EQ(files.LineInput(1), c.found);
      // The channel keeps the name the caller used, even where the entry on disk is in another
      // case.
      EXPECT_EQ(files.Name(1), c.name);
    }
  }
}

TEST(FileNames, NamesThatDifferOnlyInCaseWithNoneExactAreAnError) {
  test::TempFolder folder("qf-names");
  folder.Write("ZQMENU", "upper\r\n");
  folder.Write("zqmenu", "lower\r\n");
  Files files;
  files.SetFolder(folder.path().string());
  // Both ways of opening must refuse the choice, although a random open would create a file that
  // is merely missing.
  for (const bool random : {false, true}) {
    try {
      random ? files.OpenRandom(1, "ZQMenu", 10) : files.OpenInput(1, "ZQMenu");
      ADD_FAILURE() << "one of two names was chosen";
    } catch (const ProgramError& e) {
      EXPECT_EQ(e.code(), ErrorCode::BadFileName);
      // The message lists the candidates in a fixed order, upper case before lower here, whatever
      // order they were written in.
      EXPECT_EQ(std::string(e.what()), "bad file name: ZQMenu (ZQMENU or zqmenu)");
    }
  }
  // Guards against the random open having created a third file under the exact name.
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "ZQMenu"));
}

TEST(FileNames, ARecordFileIsFoundInAnyCaseAndAMissingOneCreatedUnderItsOwnName) {
  test::TempFolder folder("qf-names");
  folder.Write("vendors.re2", std::string(20, 'v'));
  Files files;
  files.SetFolder(folder.path().string());
  files.OpenRandom(1, "VENDORS.RE2", 10);
  // 20 bytes in records of 10 make 2. A file newly created under the upper-case name would have
  // counted 0.
  EXPECT_EQ(files.RecordCount(1), 2);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "VENDORS.RE2"));
  files.OpenRandom(2, "386.RND", 10);
  EXPECT_EQ(files.RecordCount(2), 0);
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "386.RND"));
}

}  // namespace
}  // namespace qf
