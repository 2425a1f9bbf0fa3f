// The strings the terminfo entry of a terminal type gives, for what the tests expect to see.
#pragma once
#include <string>

namespace qf::testing {

// Empty when the type or the capability is unknown.
std::string TerminfoString(const std::string& term, const char* capability);

}  // namespace qf::testing
