/*
 * Resolves a name with a single stat in the usual case, and lists the folder only when that stat
 * finds nothing there. The listing is compared without regard to case, and the number of matching
 * entries decides the result: none gives the exact path back, one gives that entry's path, several
 * throw.
 */
#include "platform/machine/file_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/text/ascii_case.h"
#include "platform/machine/errors.h"

namespace qf {

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperCaseAscii(x) == UpperCaseAscii(y);
         });
}

std::string InFolder(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

}  // namespace

std::string FindFileName(const std::string& folder, const std::string& name) {
  const std::string exact = InFolder(folder, name);
  struct stat info {};
  // Anything but a missing name (a folder that cannot be searched, say) is for the open to report.
  if (::stat(exact.c_str(), &info) == 0 || errno != ENOENT) return exact;
  std::vector<std::string> matches;
  std::error_code error;
  // The calls that take error do not throw: a folder that cannot be listed ends the loop, and the
  // names matched so far decide.
  for (std::filesystem::directory_iterator entry(folder.empty() ? "." : folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entryName = entry->path().filename().string();
    if (SameIgnoringCase(entryName, name)) matches.push_back(entryName);
  }
  if (matches.empty()) return exact;
  if (matches.size() > 1) {
    // Directory order is unspecified; sorted, "zqmenu" is reported as "zqmenu (ZQMENU or ZQMenu)"
    // whatever order the entries came in.
    std::sort(matches.begin(), matches.end());
    std::string names;
    for (const auto& match : matches) names += (names.empty() ? "" : " or ") + match;
    throw ProgramError(ErrorCode::BadFileName, name + " (" + names + ")");
  }
  return InFolder(folder, matches.front());
}

}  // namespace qf
