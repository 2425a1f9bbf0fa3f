// Key scripts of any bytes: parsed, or refused with a place inside the text; every key parsed is
// a key string the keyboard can take.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    for (const qf::ScriptItem& item : qf::ParseKeyScript(text)) {
      if (item.kind == qf::ScriptItem::Kind::Key) {
        const bool single = item.key.size() == 1;
        const bool extended = item.key.size() == 2 && item.key[0] == '\0';
        if (!single && !extended) std::abort();
      }
      if (item.kind == qf::ScriptItem::Kind::Wait && !(std::isfinite(item.seconds) && item.seconds >= 0)) std::abort();
    }
  } catch (const qf::KeyScriptError& error) {
    if (error.line < 1 || error.column < 1) std::abort();
  }
  return 0;
}
