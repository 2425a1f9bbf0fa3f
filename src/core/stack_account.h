// The stack budget of the program and its low-water mark. Nested screens and commands charge it on
// entry and release it on exit, so the measure does not depend on the compiler's real stack.
#pragma once

namespace qf {

struct StackAccount {
  static constexpr int kBudget = 5200;
  static constexpr int kReserveNeeded = 1000;

  int inUse = 0;
  int mostUsed = 0;

  // The part of the budget never used since start-up.
  int Reserve() const { return kBudget - mostUsed; }
  void Charge(int bytes) {
    inUse += bytes;
    if (inUse > mostUsed) mostUsed = inUse;
  }
  void Release(int bytes) { inUse -= bytes; }
};

// Charges the account for the life of one screen or command.
class StackCharge {
 public:
  StackCharge(StackAccount& account, int bytes) : account_(account), bytes_(bytes) { account_.Charge(bytes_); }
  ~StackCharge() { account_.Release(bytes_); }
  StackCharge(const StackCharge&) = delete;
  StackCharge& operator=(const StackCharge&) = delete;

 private:
  StackAccount& account_;
  int bytes_;
};

}  // namespace qf
