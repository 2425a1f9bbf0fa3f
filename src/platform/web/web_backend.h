// The web back end: the page draws the cells on a canvas and hands over the keys; the program
// waits for them without blocking the page (the wait unwinds to the browser and resumes).
#pragma once
#include <memory>

#include "platform/machine/backend.h"

namespace qf {

struct WebOptions {
  bool colour = true;  // the colour probe's answer
};

std::unique_ptr<Backend> MakeWebBackend(const WebOptions& options);

}  // namespace qf
