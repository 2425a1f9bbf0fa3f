// A fault in the data tool's input or output, with its place already in the message.
#pragma once
#include <stdexcept>
#include <string>

namespace qf::data_tool {

class ToolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace qf::data_tool
