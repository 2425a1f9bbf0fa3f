// Writes a picture of colour numbers as a PNG with the PC's palette.
#pragma once
#include <string>

#include "screen_picture.h"

namespace qf::screenshot {

// false with the reason in error when the file cannot be written.
bool WritePng(const Picture& picture, const std::string& path, std::string& error);

}  // namespace qf::screenshot
