/*
 * Hands one buffer at a time to a worker thread, which writes it while the caller fills the next.
 * Start swaps the bytes in and raises writing_, the worker lowers it when its write ends, and
 * Finish collects the result. The mutex guards the hand-over, while the atomic flag lets a signal
 * handler follow the write without locking.
 */
#include "platform/printer/write_behind.h"

#if !defined(QUILLFEN_PORTABLE)
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/printer/write_all.h"
#include "platform/signals/thread_signals.h"
#endif

namespace qf {

#if !defined(QUILLFEN_PORTABLE)

namespace {

class ThreadWriteBehind : public WriteBehind {
 public:
  ThreadWriteBehind() : thread_(&ThreadWriteBehind::Run, this) {}
  ~ThreadWriteBehind() override {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  ThreadWriteBehind(const ThreadWriteBehind&) = delete;
  ThreadWriteBehind& operator=(const ThreadWriteBehind&) = delete;

  void Start(HeldBytes& bytes, int fd) override {
    {
      const std::lock_guard lock(mutex_);
      buffer_.Swap(bytes);
      bytes.Clear();
      fd_ = fd;
      written_ = 0;
      pending_ = true;
      writing_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
  }

  void Wait() override {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !writing_.load(std::memory_order_acquire); });
  }

  bool Finish(HeldBytes& unsent) override {
    std::unique_lock lock(mutex_);
    if (!pending_) return true;
    changed_.wait(lock, [this] { return !writing_.load(std::memory_order_acquire); });
    pending_ = false;
    const bool whole = written_ == buffer_.size();
    // The rest is older than what unsent holds, so it goes in front: with 60 of 100 bytes written,
    // the last 40 precede the newer ones.
    if (!whole) unsent.InsertFront(buffer_.View().substr(written_));
    buffer_.Clear();
    written_ = 0;
    return whole;
  }

  bool Pending() const override { return pending_; }

  void WaitAtEnd() const override {
    // It spins because a signal handler may not take a mutex or wait on a condition variable.
    while (writing_.load(std::memory_order_acquire)) {
    }
  }

  std::string_view UnwrittenAtEnd() const override {
    if (writing_.load(std::memory_order_acquire)) return {};
    return buffer_.View().substr(written_);
  }

 private:
  void Run() {
    // The handlers of the main thread wait for this one's write; they never run here.
    KeepSignalsFromThisThread();
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return stopping_ || writing_.load(std::memory_order_relaxed); });
      // A write already started goes out before stopping_ is heeded, so destruction waits for it.
      if (!writing_.load(std::memory_order_relaxed)) return;
      lock.unlock();
      int error = 0;
      const std::size_t written = WriteAll(fd_, buffer_.View(), error);
      lock.lock();
      written_ = written;
      // Stored after written_, so that whoever sees the flag down also sees the count.
      writing_.store(false, std::memory_order_release);
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  HeldBytes buffer_;  // the bytes of the last write started
  int fd_ = -1;
  std::size_t written_ = 0;
  bool pending_ = false;  // started and not yet finished
  bool stopping_ = false;
  // A write is under way: only this thread touches the buffer then.
  std::atomic<bool> writing_{false};
  // Declared last, so that the members Run uses are constructed before the thread starts.
  std::thread thread_;
};

}  // namespace

std::unique_ptr<WriteBehind> MakeWriteBehind() { return std::make_unique<ThreadWriteBehind>(); }

#else

std::unique_ptr<WriteBehind> MakeWriteBehind() { return nullptr; }

#endif

}  // namespace qf
