// Sets a flag of the program state for the life of one step, however the step ends (a jump too).
#pragma once

namespace qf {

class FlagForScope {
 public:
  explicit FlagForScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagForScope() { flag_ = false; }
  FlagForScope(const FlagForScope&) = delete;
  FlagForScope& operator=(const FlagForScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace qf
