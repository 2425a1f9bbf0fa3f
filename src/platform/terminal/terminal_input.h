// The bytes the terminal sends, read from a descriptor as they arrive.
#pragma once
#include <cstdint>
#include <deque>
#include <optional>

#include "platform/terminal/key_decoder.h"

namespace qf {

class TerminalInput : public ByteSource {
 public:
  explicit TerminalInput(int fd) : fd_(fd) {}

  // Reads what has arrived, waiting at most timeoutMs (0: not at all). Returns whether
  // anything was read.
  bool Fill(int timeoutMs);
  bool HasPending() const { return !pending_.empty(); }
  // The terminal has gone (end of input or a read error).
  bool Closed() const { return closed_; }

  // Waits a moment for the rest of a sequence that has begun.
  std::optional<std::uint8_t> Get() override;
  void Unget(std::uint8_t byte) override { pending_.push_front(byte); }

 private:
  int fd_;
  std::deque<std::uint8_t> pending_;
  bool closed_ = false;
};

}  // namespace qf
