/*
 * Reads files in two ways: through the program's own Files channels, for text lines and fixed-size
 * records, and as raw bytes from a stream. The readers first check that the path is a regular
 * file, and they tell of failure only by nullopt. ReadProblem looks at the path afresh to put the
 * reason into words. ReadProgramLines and RecordFile::Open each make a Files object of their own,
 * so one channel number serves both.
 */
#include "program_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/machine/errors.h"

namespace qf::data_tool {

namespace {
constexpr int kChannel = 1;
}

std::optional<std::vector<std::string>> ReadProgramLines(const std::filesystem::path& file) {
  std::error_code error;
  // With the error_code overload a failed status reads as "not a regular file" instead of
  // throwing.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  Files files;
  std::vector<std::string> lines;
  try {
    files.OpenInput(kChannel, file.string());
    while (!files.Eof(kChannel)) lines.push_back(files.LineInput(kChannel));
  } catch (const ProgramError&) {
    return std::nullopt;
  }
  return lines;
}

std::optional<std::string> ReadBytes(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::string ReadProblem(const std::filesystem::path& file, std::string_view shown) {
  const std::string name(shown);
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) {
    if (errno == ENOENT) return name + ": missing";
    return "cannot read: " + name + ": " + std::strerror(errno);
  }
  if (!S_ISREG(status.st_mode)) return name + ": not a regular file";
  // Tried only for its errno, such as EACCES, which a successful stat does not show. O_NONBLOCK
  // keeps the open from waiting if the path has meanwhile become a FIFO.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return "cannot read: " + name + ": " + std::strerror(errno);
  ::close(fd);
  return "cannot read: " + name;
}

std::optional<RecordFile> RecordFile::Open(const std::filesystem::path& file, int recordLength) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  const auto size = std::filesystem::file_size(file, error);
  if (error) return std::nullopt;
  RecordFile records;
  records.files_ = std::make_unique<Files>();
  try {
    records.files_->OpenRandom(kChannel, file.string(), recordLength);
  } catch (const ProgramError&) {
    return std::nullopt;
  }
  // Rounds up, so that a short last record counts: 250 bytes in records of 100 give (250 + 99) /
  // 100 = 3, and an empty file gives 0. recordLength is the divisor and must be above 0.
  records.count_ = static_cast<std::int64_t>((size + static_cast<std::uintmax_t>(recordLength) - 1) /
                                             static_cast<std::uintmax_t>(recordLength));
  return records;
}

std::string RecordFile::Get(std::int64_t n) { return files_->GetRecord(kChannel, n); }

}  // namespace qf::data_tool
