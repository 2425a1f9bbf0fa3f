// A data directory's files read the way the program reads them, through its own file channels.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/files.h"

namespace qf::data_tool {

// The lines of a text file as the program's line input gives them, all of them; nullopt when
// the file cannot be opened.
std::optional<std::vector<std::string>> ReadProgramLines(const std::filesystem::path& file);

// A file's bytes; nullopt when it is no regular file or cannot be read.
std::optional<std::string> ReadBytes(const std::filesystem::path& file);

// Why the file cannot be read, shown under the given name: "NAME: missing", "NAME: not a regular
// file" or "cannot read: NAME: Permission denied".
std::string ReadProblem(const std::filesystem::path& file, std::string_view shown);

// A random-access file of fixed-size records, opened only when it exists (the program would
// create a missing one; the tool never writes a data file).
class RecordFile {
 public:
  static std::optional<RecordFile> Open(const std::filesystem::path& file, int recordLength);
  // Records held, a last record cut short included.
  std::int64_t Count() const { return count_; }
  // Record n (from 1); past the end it reads as zero bytes.
  std::string Get(std::int64_t n);

 private:
  std::unique_ptr<Files> files_;
  std::int64_t count_ = 0;
};

}  // namespace qf::data_tool
