// Gives a setting a value for the life of one step and puts back the value it had, however the
// step ends (a jump too).
#pragma once
#include <functional>
#include <utility>

namespace qf {

template <typename T>
class ValueForScope {
 public:
  // A variable of the program state.
  ValueForScope(T& value, T during) : ValueForScope(value, std::move(during), [&value](const T& v) { value = v; }) {}
  // A setting behind a setter; before is its value now.
  ValueForScope(T before, T during, std::function<void(const T&)> set) : set_(std::move(set)), before_(std::move(before)) {
    set_(during);
  }
  ~ValueForScope() { set_(before_); }
  ValueForScope(const ValueForScope&) = delete;
  ValueForScope& operator=(const ValueForScope&) = delete;

 private:
  std::function<void(const T&)> set_;
  T before_;
};

}  // namespace qf
