// A fresh folder of a test's own under the system's temporary folder, and reading files whole.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace qf::test {

// Made by mkdtemp, so parallel test processes never share one; removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "quillfen-test");
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  // Writes the bytes to the file (making the folders on its way); returns the file's path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The bytes of the file; empty when it cannot be read, as a missing output is for the tests.
std::string ReadWholeFile(const std::filesystem::path& file);

}  // namespace qf::test
