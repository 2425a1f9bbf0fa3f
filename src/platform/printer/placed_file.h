// A file that is written beside its path and put in place whole, replacing what stood there: until
// then it has no name, so that nothing is left however the program ends (where the file system
// cannot make a file without a name, a hidden one beside the path, removed on every way out).
#pragma once
#include <string>

namespace qf {

// Why a finished file could not replace what stands at path (a folder, a device, a FIFO), or
// empty when it could.
std::string UnreplaceableReason(const std::string& path);

class PlacedFile {
 public:
  explicit PlacedFile(std::string path) : path_(std::move(path)) {}
  ~PlacedFile() { Drop(); }
  PlacedFile(const PlacedFile&) = delete;
  PlacedFile& operator=(const PlacedFile&) = delete;

  // Whether a file can be made beside the path now; false with the reason.
  bool CanMake(std::string& reason) const;

  // A new empty file beside the path, open for writing; false with the reason.
  bool Open(std::string& reason);
  int Descriptor() const { return fd_; }
  bool IsOpen() const { return fd_ >= 0; }
  // The file written is put in place; false with the reason (the file is dropped then).
  bool Place(std::string& reason);
  // The file goes without a trace.
  void Drop();

 private:
  // The file has the hidden name, which a signal that ends the program removes.
  void Name(const std::string& name);
  void Unname();
  static void Unlink(void* file);

  std::string path_;
  int fd_ = -1;
  std::string named_;  // the hidden name the file has, if any
};

// The hidden name of a file beside path: "." and its name and a suffix of six random characters,
// the name cut so that the whole fits where the name of path fits.
std::string HiddenNameBeside(const std::string& path);

}  // namespace qf
