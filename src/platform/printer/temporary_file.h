// Temporary files that are never put in place: in the folder TMPDIR names (else /tmp), and
// without a name wherever the file system allows, so that nothing is left however the program ends.
#pragma once

namespace qf {

// The folder temporary files go to.
const char* TemporaryFolder();

// A new empty file open for reading and writing, gone once closed; -1 with errno set when none
// can be made.
int OpenUnnamedTemporary();

}  // namespace qf
