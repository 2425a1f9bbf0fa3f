// Writing what the printer held back to a regular file on a thread of its own, a hold at a time,
// while the program goes on printing into the next.
#pragma once
#include <memory>
#include <string_view>

#include "platform/printer/held_bytes.h"

namespace qf {

class WriteBehind {
 public:
  virtual ~WriteBehind() = default;

  // Takes bytes to write to fd, leaving bytes empty (with the storage of an earlier write). Only
  // once the last write has been finished.
  virtual void Start(HeldBytes& bytes, int fd) = 0;
  // Waits for the write under way to end, if one is.
  virtual void Wait() = 0;
  // Waits for the write under way, if any, and puts what it did not write before unsent. True
  // when it wrote everything.
  virtual bool Finish(HeldBytes& unsent) = 0;
  // Whether a write has been started and not yet finished.
  virtual bool Pending() const = 0;

  // From a signal handler: waits until the write under way stops...
  virtual void WaitAtEnd() const = 0;
  // ...and then what it did not write, until Finish takes it.
  virtual std::string_view UnwrittenAtEnd() const = 0;
};

// Nothing where the build has no threads: holds are then written at once.
std::unique_ptr<WriteBehind> MakeWriteBehind();

}  // namespace qf
