// Threads that look through the list file ahead of the scan, a chunk of it each in turn, and mark
// the lines that may match. They only read the file: the scan takes their marks in file order on
// the program's own thread, which reads the marked lines itself and passes the others as check
// points. The portable build starts none.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/machine/files.h"
#include "query/term_prefilter.h"

namespace qf {

// The threads a scan uses: QUILLFEN_THREADS when it is set (above 64 it is taken as 64), else
// the processors the program may use, at most 8. 1 in the portable build.
int ChosenScanThreads();
// Empty when QUILLFEN_THREADS is not set or is a whole number from 1; else the usage error.
std::string ScanThreadsProblem();

// How a scan spreads over threads: in chunks of chunkBytes, over what is left of the file after
// inOrderBytes read in order (where a common term fills the page at once), when that is at least
// minBytes.
struct ScanThreading {
  int threads = 1;
  std::int64_t chunkBytes = 4 << 20;
  std::int64_t minBytes = 8 << 20;
  std::int64_t inOrderBytes = 1 << 20;
};
ScanThreading DefaultScanThreading();

// A line to read on the main thread (its term or a Ctrl-Z may stand in it, it may be too long to
// look through, or be the last one, unfinished), after the lines before it that cannot match.
struct MarkedLine {
  std::int64_t offset = 0;
  std::uint64_t linesBefore = 0;
};

// The marks of one chunk: the lines that start in it.
struct ChunkMarks {
  std::vector<MarkedLine> marked;
  // Lines after the last marked one that cannot match.
  std::uint64_t linesAfter = 0;
  // Just past the chunk's last line; -1 when no line starts in it.
  std::int64_t end = -1;
  // A Ctrl-Z ends the file in the last marked line: later chunks do not count.
  bool endsFile = false;
  // Too many lines marked: the term stands in most lines, and the main thread reads on in order
  // from this line, without the workers (-1 when not).
  std::int64_t readOnFrom = -1;
};

class ScanWorkers {
 public:
  // Looks through the lines that start in [start, end) of input; start is a line start.
  ScanWorkers(SharedInput input, const TermPrefilter& prefilter, std::int64_t start, std::int64_t end, const ScanThreading& threading);
  ~ScanWorkers();
  ScanWorkers(const ScanWorkers&) = delete;
  ScanWorkers& operator=(const ScanWorkers&) = delete;

  std::size_t Chunks() const { return chunks_; }
  // The marks of chunk k, waiting for them; chunks are taken in order, and taking one gives the
  // one before back.
  const ChunkMarks& Take(std::size_t k);

 private:
  struct Slot {
    ChunkMarks marks;
    std::size_t chunk = 0;
    bool ready = false;
  };
  void Work(TermPrefilter prefilter);
  void MarkChunk(std::size_t k, TermPrefilter& prefilter, char* block, ChunkMarks& marks) const;

  const SharedInput input_;
  const std::int64_t start_, end_, chunkBytes_;
  const std::size_t chunks_;
  std::vector<Slot> slots_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t nextChunk_ = 0;  // the next chunk a worker claims
  std::size_t released_ = 0;   // the chunks the scan is done with
  std::atomic<bool> stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace qf
