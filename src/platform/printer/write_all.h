// Writing bytes to a file until they are all in it or a write fails.
#pragma once
#include <cstddef>
#include <string_view>

namespace qf {

// Writes at the file's position, again after an interruption; gives how many bytes went and, when
// not all did, sets error (errno's value, or EIO for a write that took none). Async-signal-safe.
std::size_t WriteAll(int fd, std::string_view bytes, int& error);

}  // namespace qf
