#include "query/scan_workers.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/machine/processors.h"
#include "platform/signals/thread_signals.h"

namespace qf {

namespace {

constexpr int kMostThreads = 64;
// The portable build (the web's) has no threads and none of what they use.
#if !defined(QUILLFEN_PORTABLE)
constexpr int kMostDefaultThreads = 8;
// Each worker reads its chunk a block at a time, into a block of its own: small, so that eight
// of them keep the resident set in bounds.
constexpr std::int64_t kBlockBytes = 64 * 1024;
// A chunk with more marked lines than this ends the workers' part: a term in nearly every line
// gains nothing from them, and the marks stay small.
constexpr std::size_t kMostMarks = 1024;
constexpr std::int64_t kLookPast = 4096;
#endif

// QUILLFEN_THREADS as a number of threads; 0 when it is not a whole number from 1.
int NamedThreads(const char* named) {
  errno = 0;
  char* end = nullptr;
  const long long threads = std::strtoll(named, &end, 10);
  if (end == named || *end != '\0' || threads < 1) return 0;
  if (errno == ERANGE || threads > kMostThreads) return kMostThreads;
  return static_cast<int>(threads);
}

}  // namespace

int ChosenScanThreads() {
#if defined(QUILLFEN_PORTABLE)
  return 1;
#else
  const char* named = std::getenv("QUILLFEN_THREADS");
  if (named != nullptr && *named != '\0') return std::max(1, NamedThreads(named));
  static const int usable = std::min(UsableProcessors(), kMostDefaultThreads);
  return usable;
#endif
}

std::string ScanThreadsProblem() {
  const char* named = std::getenv("QUILLFEN_THREADS");
  if (named == nullptr || *named == '\0' || NamedThreads(named) > 0) return {};
  return "QUILLFEN_THREADS must be a whole number of threads from 1: '" + std::string(named) + "'";
}

ScanThreading DefaultScanThreading() {
  ScanThreading threading;
  threading.threads = ChosenScanThreads();
  return threading;
}

#if !defined(QUILLFEN_PORTABLE)

ScanWorkers::ScanWorkers(SharedInput input, const TermPrefilter& prefilter, std::int64_t start, std::int64_t end,
                         const ScanThreading& threading)
    : input_(std::move(input)),
      start_(start),
      end_(end),
      chunkBytes_(threading.chunkBytes),
      chunks_(static_cast<std::size_t>((end - start + threading.chunkBytes - 1) / threading.chunkBytes)),
      slots_(static_cast<std::size_t>(2 * threading.threads)) {
  for (int t = 0; t < threading.threads; ++t) threads_.emplace_back(&ScanWorkers::Work, this, prefilter);
}

ScanWorkers::~ScanWorkers() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

const ChunkMarks& ScanWorkers::Take(std::size_t k) {
  std::unique_lock lock(mutex_);
  if (k > released_) {
    slots_[(k - 1) % slots_.size()].ready = false;
    released_ = k;
    changed_.notify_all();
  }
  Slot& slot = slots_[k % slots_.size()];
  changed_.wait(lock, [&] { return slot.ready && slot.chunk == k; });
  return slot.marks;
}

void ScanWorkers::Work(TermPrefilter prefilter) {
  KeepSignalsFromThisThread();
  const std::unique_ptr<char[]> block(new char[kBlockBytes]);
  for (;;) {
    std::size_t k = 0;
    {
      std::unique_lock lock(mutex_);
      // A chunk is claimed once the one that last used its slot has been given back.
      changed_.wait(lock, [&] { return stopping_ || nextChunk_ >= chunks_ || nextChunk_ < released_ + slots_.size(); });
      if (stopping_ || nextChunk_ >= chunks_) return;
      k = nextChunk_++;
    }
    Slot& slot = slots_[k % slots_.size()];
    MarkChunk(k, prefilter, block.get(), slot.marks);
    {
      const std::lock_guard lock(mutex_);
      slot.chunk = k;
      slot.ready = true;
    }
    changed_.notify_all();
  }
}

void ScanWorkers::MarkChunk(std::size_t k, TermPrefilter& prefilter, char* data, ChunkMarks& marks) const {
  std::vector<MarkedLine> reused = std::move(marks.marked);
  reused.clear();
  marks = ChunkMarks{std::move(reused)};
  const std::int64_t chunkStart = start_ + static_cast<std::int64_t>(k) * chunkBytes_;
  const std::int64_t chunkEnd = std::min(chunkStart + chunkBytes_, end_);
  std::int64_t blockAt = 0;
  std::size_t filled = 0;
  // A block, or less near the chunk's end: past it, only the end of its last line is wanted (a
  // line that does not fit is marked, and the main thread reads it).
  const auto read = [&](std::int64_t at) {
    blockAt = at;
    const std::int64_t wanted = std::min<std::int64_t>({kBlockBytes, end_ - at, std::max<std::int64_t>(chunkEnd - at, 0) + kLookPast});
    filled = input_.ReadAt(at, data, static_cast<std::size_t>(wanted));
  };
  // Just past the first LF from at on, or -1 when none comes before the end.
  const auto afterLineEnd = [&](std::int64_t at) -> std::int64_t {
    for (read(at); filled > 0; read(blockAt + static_cast<std::int64_t>(filled))) {
      if (const void* lineEnd = std::memchr(data, '\n', filled)) return blockAt + (static_cast<const char*>(lineEnd) - data) + 1;
    }
    return -1;
  };
  // The chunk's lines are those that start in it: the first after the LF before its start.
  std::int64_t at = k == 0 ? chunkStart : afterLineEnd(chunkStart - 1);
  if (at < 0 || at >= chunkEnd) return;
  std::uint64_t lines = 0;
  const auto mark = [&](std::int64_t line) {
    marks.marked.push_back({line, lines});
    lines = 0;
  };
  read(at);
  while (at < chunkEnd && !stopping_) {
    const char* begin = data + (at - blockAt);
    const std::size_t available = filled - static_cast<std::size_t>(at - blockAt);
    const void* lastLineEnd = available > 0 ? ::memrchr(begin, '\n', available) : nullptr;
    if (lastLineEnd == nullptr) {
      const bool atDataEnd = filled == 0 || blockAt + static_cast<std::int64_t>(filled) >= end_;
      if (at > blockAt && !atDataEnd) {
        // The line goes on past the block: read on from its start.
        read(at);
        continue;
      }
      mark(at);
      if (atDataEnd) {
        // The last line, without LF.
        at = end_;
        break;
      }
      // Longer than a block: the main thread reads it; on after its LF.
      at = afterLineEnd(at);
      if (at < 0) at = end_;
      read(std::min(at, end_));
      continue;
    }
    std::size_t whole = static_cast<std::size_t>(static_cast<const char*>(lastLineEnd) - begin) + 1;
    // None of the lines that start in the next chunk.
    if (at + static_cast<std::int64_t>(whole) > chunkEnd) {
      const auto lastStart = static_cast<std::size_t>(chunkEnd - 1 - at);
      whole = static_cast<std::size_t>(static_cast<const char*>(std::memchr(begin + lastStart, '\n', whole - lastStart)) - begin) + 1;
    }
    const LineSkip skip = prefilter.Skip({begin, whole}, UINT64_MAX);
    lines += skip.lines;
    at += static_cast<std::int64_t>(skip.bytes);
    if (skip.bytes < whole) {
      // The term or a Ctrl-Z may stand in the next line: the main thread reads it.
      const char* line = begin + skip.bytes;
      const auto length = static_cast<std::size_t>(static_cast<const char*>(std::memchr(line, '\n', whole - skip.bytes)) - line);
      mark(at);
      at += static_cast<std::int64_t>(length) + 1;
      if (std::memchr(line, 26, length) != nullptr) {
        marks.endsFile = true;
        break;
      }
      if (marks.marked.size() >= kMostMarks && at < chunkEnd) {
        marks.readOnFrom = at;
        return;
      }
      continue;
    }
    if (at < chunkEnd) read(at);
  }
  marks.linesAfter = lines;
  marks.end = at;
}

#endif

}  // namespace qf
