// Where build writes: a new folder, or a data directory as it was shared; never a folder that only
// looks like one by mistake.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "build_target.h"
#include "data_tool/tool_fixture.h"

namespace qf::data_tool {
namespace {

using test::Quoted;
using test::RunTool;
using test::ScratchFolder;

// A scratch folder holding the minimal source in src, where the tool runs.
struct Place {
  // The member scratch is already constructed when this body runs, so the scratch folder exists by
  // the time src is written into it.
  Place() { test::WriteFiles(scratch / "src", test::MinimalSource()); }
  // Pastes dir into the command line unquoted, so a case can pass '' to hand the tool an empty
  // argument. before is shell text placed ahead of the cd and must bring its own separator, as
  // "umask 077; " does. Because the tool runs inside the scratch folder, its messages hold short
  // relative names that can be compared whole.
  test::ToolRun Build(const std::string& dir, const std::string& before = "") const {
    return RunTool("build src " + dir, before + "cd " + Quoted(scratch.path()) + " && ");
  }
  ScratchFolder scratch;
};

// Counts direct entries only, hidden ones included; the {} is the end iterator of the directory.
std::size_t Entries(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Each case gets a fresh Place, so a build that wrongly went ahead in one case cannot spoil the
// next.
TEST(BuildTargetTest, RefusesWhatIsNoDataDirectoryAndSaysWhy) {
  struct Case {
    std::string what;
    std::string dir;
    std::string err;
    int status;
  };
  const std::string todo = ": name a new folder or an existing data directory\n";
  // Status 1 is for a target that exists but is refused, status 2 for a name that is wrong on the
  // command line.
  const Case cases[] = {
      {"a folder of other files", "home",
       "quillfen-data: home is not a data directory (it holds Music/, a\\x1b[2J, notes.txt, ...)" + todo, 1},
      {"a file", "home/notes.txt", "quillfen-data: home/notes.txt is not a folder" + todo, 1},
      {"a symbolic link to a folder", "link",
       "quillfen-data: link is a symbolic link, and build replaces a folder as a whole: name the folder it leads "
       "to, home\n",
       1},
      {"the root", "/", "quillfen-data: / is the root folder, which build would replace as a whole" + todo, 1},
      {"an empty name", "''",
       "quillfen-data: an empty name is no folder: give SOURCE and DIR a name\n"
       "Try 'quillfen-data build --help' for more information.\n",
       2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Place place;
    // With Music below, home holds four entries: three are named in the message and "..." stands
    // for the fourth, .bashrc. The escape byte in one name must come out as the four characters
    // \x1b, so that printing the message cannot send a control sequence to the terminal.
    test::WriteFiles(place.scratch / "home", {{"notes.txt", "mine"}, {"a\x1b[2J", ""}, {".bashrc", ""}});
    std::filesystem::create_directory(place.scratch / "home" / "Music");
    // A relative link target is resolved from the folder holding the link, so "home" leads to the
    // sibling folder, and the message can name it the same way.
    std::filesystem::create_directory_symlink("home", place.scratch / "link");
    // Counted after the setup and before the build, so an entry added or lost by the refused build
    // shows up below.
    const std::size_t entries = Entries(place.scratch / "home");
    const auto run = place.Build(c.dir);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(Entries(place.scratch / "home"), entries);
    EXPECT_EQ(test::ReadWholeFile(place.scratch / "home" / "notes.txt"), "mine");
  }
}

TEST(BuildTargetTest, AFolderHoldingADataFileInAnyCaseIsADataDirectory) {
  Place place;
  // The lower-case 486.rnd is the only thing that marks this folder as a data directory; notes.txt
  // is there to show that a foreign file survives the rebuild.
  test::WriteFiles(place.scratch / "data", {{"notes.txt", "mine"}, {"486.rnd", ""}});
  const auto run = place.Build("data");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(test::ReadWholeFile(place.scratch / "data" / "notes.txt"), "mine");
}

TEST(BuildTargetTest, APackagesFolderOnlyWithForce) {
  Place place;
  // A dpkg-query that owns every folder it is asked about, as dpkg -S does for a package's.
  test::WriteFiles(place.scratch / "bin", {{"dpkg-query", "#!/bin/sh\necho \"quillfen: $3\"\n"}});
  // A search along PATH passes over a file that is not executable, and the real dpkg-query, if
  // there is one, would answer instead.
  std::filesystem::permissions(place.scratch / "bin" / "dpkg-query", std::filesystem::perms::owner_all);
  // The empty XT.SVV does two jobs: it makes data a data directory, so that the refusal can only
  // come from the package check, and it shows whether a build wrote here, since a built one is not
  // empty.
  test::WriteFiles(place.scratch / "data", {{"XT.SVV", ""}});
  // The script's folder goes in front, so it is found first, while the rest of PATH stays usable.
  // $PATH is left for the shell to expand.
  const std::string path = "export PATH=" + Quoted(place.scratch / "bin") + ":\"$PATH\"; ";
  const auto refused = place.Build("data", path);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "quillfen-data: data belongs to the installed package quillfen (dpkg -S), whose files build "
                         "would change: build into another folder, or give --force\n");
  EXPECT_EQ(test::ReadWholeFile(place.scratch / "data" / "XT.SVV"), "");
  // Place::Build has no room for an option, so the same command is put together here with --force.
  const auto forced = RunTool("build --force src data", path + "cd " + Quoted(place.scratch.path()) + " && ");
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(test::ReadWholeFile(place.scratch / "data" / "XT.SVV"), "");
}

TEST(BuildTargetTest, DpkgNamesThePackagesOfAFolderAndNoneOfAPattern) {
  if (std::system("command -v dpkg-query >/dev/null") != 0 || !std::filesystem::is_directory("/usr/share/doc/bash")) {
    GTEST_SKIP() << "no dpkg, or no bash package to ask it about";
  }
  EXPECT_EQ(OwningPackages("/usr/share/doc/bash"), std::vector<std::string>{"bash"});
  // dpkg -S takes its argument as a pattern, and this one would match the bash folder. A folder
  // really named with a star must be looked up literally, so no package may be reported.
  EXPECT_EQ(OwningPackages("/usr/share/doc/bas*"), std::vector<std::string>{});
  ScratchFolder scratch;
  EXPECT_EQ(OwningPackages(scratch.path()), std::vector<std::string>{});
}

TEST(BuildTargetTest, TheReplacedFolderKeepsItsModeAndGroupAndANewOneFollowsTheUmask) {
  Place place;
  ASSERT_EQ(place.Build("private").status, 0);
  ::chmod((place.scratch / "private").c_str(), 0700);
  // The second build replaces a folder whose mode was changed in between, so 0700 can only have
  // been carried over from the old one.
  ASSERT_EQ(place.Build("private").status, 0);
  struct stat status {};
  ASSERT_EQ(::stat((place.scratch / "private").c_str(), &status), 0);
  // The mask drops the file type bits and keeps the permissions with the set-user-ID, set-group-ID
  // and sticky bits.
  EXPECT_EQ(status.st_mode & 07777, 0700u);

  // No earlier folder exists here, so the mode comes from the umask: 0777 without 077 is 0700.
  ASSERT_EQ(place.Build("new", "umask 077; ").status, 0);
  ASSERT_EQ(::stat((place.scratch / "new").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0700u);

  const group* nogroup = ::getgrnam("nogroup");
  // The skip stands this late because it leaves the test at once; the checks above need no root
  // and have run by then.
  if (::geteuid() != 0 || !nogroup) GTEST_SKIP() << "giving a folder another group needs root and the group nogroup";
  ASSERT_EQ(place.Build("shared").status, 0);
  // A user ID of -1 leaves the owner as it is and changes the group alone.
  ASSERT_EQ(::chown((place.scratch / "shared").c_str(), static_cast<uid_t>(-1), nogroup->gr_gid), 0);
  ::chmod((place.scratch / "shared").c_str(), 02770);
  ASSERT_EQ(place.Build("shared").status, 0);
  ASSERT_EQ(::stat((place.scratch / "shared").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 02770u);
  EXPECT_EQ(status.st_gid, nogroup->gr_gid);
  ASSERT_EQ(::stat((place.scratch / "shared" / "XT.SVV").c_str(), &status), 0);
  EXPECT_EQ(status.st_gid, nogroup->gr_gid) << "the data files take the folder's group";
}

}  // namespace
}  // namespace qf::data_tool
