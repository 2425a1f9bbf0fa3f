/*
 * Manages one growing heap block whose address and length are separate atomics. Both ways of
 * adding bytes call Reserve before they fetch the address, since growing replaces the block; the
 * new length is stored last.
 */
#include "platform/printer/held_bytes.h"

#include <algorithm>
#include <cstring>

namespace qf {

void HeldBytes::Reserve(std::size_t capacity) {
  if (capacity <= capacity_) return;
  // At least doubling keeps repeated appends cheap: from 100, a request for 101 allocates 200, one
  // for 500 allocates 500.
  const std::size_t larger = std::max(capacity, 2 * capacity_);
  char* const bigger = new char[larger];
  char* const old = data_.load(std::memory_order_relaxed);
  if (size() > 0) std::memcpy(bigger, old, size());
  // The larger place holds everything before it is used, and the old one goes only after.
  data_.store(bigger, std::memory_order_release);
  capacity_ = larger;
  delete[] old;
}

// The argument must not view this buffer: Reserve may free it before the copy.
void HeldBytes::Append(std::string_view bytes) {
  AppendWith(bytes.size(), [&bytes](char* at) { std::memcpy(at, bytes.data(), bytes.size()); });
}

void HeldBytes::EraseFront(std::size_t n) {
  n = std::min(n, size());
  if (n == 0) return;
  char* const data = data_.load(std::memory_order_relaxed);
  // The ranges may overlap, hence memmove: erasing 4 of 10 shifts the last 6 down.
  std::memmove(data, data + n, size() - n);
  size_.store(size() - n, std::memory_order_release);
}

void HeldBytes::InsertFront(std::string_view bytes) {
  if (bytes.empty()) return;
  Reserve(size() + bytes.size());
  char* const data = data_.load(std::memory_order_relaxed);
  std::memmove(data + bytes.size(), data, size());
  std::memcpy(data, bytes.data(), bytes.size());
  size_.store(size() + bytes.size(), std::memory_order_release);
}

void HeldBytes::Swap(HeldBytes& other) {
  char* const data = data_.load(std::memory_order_relaxed);
  const std::size_t size = this->size();
  data_.store(other.data_.load(std::memory_order_relaxed), std::memory_order_release);
  size_.store(other.size(), std::memory_order_release);
  other.data_.store(data, std::memory_order_release);
  other.size_.store(size, std::memory_order_release);
  std::swap(capacity_, other.capacity_);
}

}  // namespace qf
