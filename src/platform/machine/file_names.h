// Which file of a folder a data file's name means. Data copied from a FAT disk may carry its
// names in another case (ZQMENU for ZQMenu), so a name matches exactly first and then in any case.
#pragma once
#include <string>

namespace qf {

// The path of the file called name in folder ("" is the current directory): the exact name when
// it exists, else the one entry that differs from it only in case, else the exact name (which
// does not exist). Several entries that differ only in case, none exact: a ProgramError (bad
// file name) naming them.
std::string FindFileName(const std::string& folder, const std::string& name);

}  // namespace qf
