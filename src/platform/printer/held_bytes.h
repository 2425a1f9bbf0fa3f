// The bytes the printer holds back, kept so that a signal handler on the program's thread may
// write them at any moment: appended bytes are put in place first and counted after, and a larger
// place is filled before it is taken into use.
#pragma once
#include <atomic>
#include <cstddef>
#include <string_view>

namespace qf {

class HeldBytes {
 public:
  HeldBytes() = default;
  ~HeldBytes() { delete[] data_.load(); }
  HeldBytes(const HeldBytes&) = delete;
  HeldBytes& operator=(const HeldBytes&) = delete;

  // What is held; from a signal handler too.
  std::string_view View() const { return std::string_view(data_.load(std::memory_order_acquire), size_.load(std::memory_order_acquire)); }
  std::size_t size() const { return size_.load(std::memory_order_relaxed); }
  bool empty() const { return size() == 0; }

  void Append(std::string_view bytes);
  // n more bytes, written by fill into the place it is given, then held.
  template <typename Fill>
  void AppendWith(std::size_t n, Fill fill) {
    if (n == 0) return;
    Reserve(size() + n);
    fill(data_.load(std::memory_order_relaxed) + size());
    size_.store(size() + n, std::memory_order_release);
  }
  void Clear() { size_.store(0, std::memory_order_release); }

  // These change bytes that are held: not while a signal handler may write them.
  void EraseFront(std::size_t n);
  void InsertFront(std::string_view bytes);
  void Swap(HeldBytes& other);

 private:
  void Reserve(std::size_t capacity);

  std::atomic<char*> data_{nullptr};
  std::size_t capacity_ = 0;
  std::atomic<std::size_t> size_{0};
};

}  // namespace qf
