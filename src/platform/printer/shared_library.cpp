/*
 * Resolves all the library's undefined symbols at load, so a missing one fails here and not at a
 * later call.
 */
#include "platform/printer/shared_library.h"

namespace qf {

void* LoadSharedLibrary(const char* fileName, std::string& reason) {
  void* library = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* error = ::dlerror();
    reason = std::string("cannot load ") + fileName + (error != nullptr ? std::string(": ") + error : std::string());
  }
  return library;
}

}  // namespace qf
