// The file the snapshots of a headless run are written to: a stream that keeps the system's
// reason when a write fails, and writes nothing after that, so that the file holds what fitted.
#pragma once
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

namespace qf {

class SnapshotFile {
 public:
  SnapshotFile() = default;
  ~SnapshotFile();
  SnapshotFile(const SnapshotFile&) = delete;
  SnapshotFile& operator=(const SnapshotFile&) = delete;

  // Creates or empties the file; false when it cannot (error() says why).
  bool Open(const std::string& path);
  std::ostream& stream() { return stream_; }
  // The errno of the first failure, or 0.
  int error() const { return buffer_.error; }

 private:
  struct Buffer : std::streambuf {
    Buffer();
    int overflow(int c) override;
    int sync() override;
    bool WriteOut();

    int fd = -1;
    int error = 0;
    std::vector<char> bytes;
  };
  Buffer buffer_;
  std::ostream stream_{&buffer_};
};

}  // namespace qf
