// The numbered file channels: sequential text input and random-access files of fixed-size
// records. Data files are only ever read.
#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

// An open file that several threads read by offset at once; it is never written.
class SharedInput {
 public:
  explicit SharedInput(int fd);
  SharedInput(SharedInput&& other) noexcept;
  SharedInput& operator=(SharedInput&&) = delete;
  ~SharedInput();

  std::int64_t Size() const;
  // Reads up to size bytes at offset; fewer at the end of the file or when it cannot be read.
  std::size_t ReadAt(std::int64_t offset, char* into, std::size_t size) const;

 private:
  int fd_;
};

class Files {
 public:
  static constexpr int kChannels = 10;  // 1 to 9
  // Longer lines keep their first kMaxLineLength bytes; the rest of the line is skipped.
  static constexpr std::size_t kMaxLineLength = 32767;

  Files();
  ~Files();
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // The folder the names of files are taken in ("" is the current directory). A name matches
  // exactly first, then in any case (FindFileName).
  void SetFolder(std::string folder) { folder_ = std::move(folder); }
  const std::string& Folder() const { return folder_; }

  // The most a text file other than a list file is read of (the colour, screen and help files):
  // reading past it is a ProgramError, so that one endless line cannot hold the program.
  static constexpr std::size_t kTextFileLimit = 16 * 1024 * 1024;
  static constexpr std::size_t kNoLimit = 0;

  // Opens a text file for reading, of which at most limit bytes are read (kNoLimit: all); a
  // missing or unreadable file is a ProgramError.
  void OpenInput(int channel, const std::string& name, std::size_t limit = kNoLimit);
  // The next line without its line end (CR LF or LF). A Ctrl-Z ends the file. Reading past the
  // end is a ProgramError.
  std::string LineInput(int channel);
  bool Eof(int channel);
  // The next whole lines as they stand in the read buffer, each with its LF, straight from the
  // buffer: valid until the channel is used again. Empty when the next line is not wholly
  // buffered (a last line without LF, one longer than the buffer): LineInput reads it. For scans
  // that pass over many lines at once. They may hold a Ctrl-Z, which ends the file: such a scan
  // passes only over the lines before the one that holds it, and reads that one with LineInput.
  std::string_view BufferedLines(int channel);
  // Passes over bytes of what BufferedLines gave.
  void SkipBuffered(int channel, std::size_t bytes);
  // Back to the first line.
  void Rewind(int channel);
  // Where the next byte of a text channel stands in the file, and a move there: a scan that
  // reads lines out of order uses them, at line starts.
  std::int64_t Position(int channel);
  void SeekTo(int channel, std::int64_t offset);
  // The text channel's file, for reading by offset from other threads.
  SharedInput ShareInput(int channel);

  // Opens a file of fixed-size records. A missing file is created empty; one that cannot be
  // created reads as empty. An existing file is opened read-only.
  void OpenRandom(int channel, const std::string& name, int recordLength);
  // Record n (from 1) as recordLength bytes: past the end reads as zero bytes. n below 1 is a
  // ProgramError (bad record number).
  std::string GetRecord(int channel, std::int64_t n);
  // The same, without a copy: valid until the channel is used again.
  std::string_view RecordView(int channel, std::int64_t n);
  // How many records the file holds, a last one cut short included; 0 for a text channel.
  std::int64_t RecordCount(int channel);

  bool IsOpen(int channel) const;
  const std::string& Name(int channel) const;
  void Close(int channel);
  void CloseAll();

 private:
  struct Channel;
  Channel& Open(int channel, const char* operation);
  std::array<std::unique_ptr<Channel>, kChannels> channels_;
  std::string folder_;
};

}  // namespace qf
