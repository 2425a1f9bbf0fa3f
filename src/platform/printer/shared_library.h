// Libraries that only some printer destinations need are loaded when such a destination is first
// used, so that a run printing to a file does not carry them: the print system's library and the
// PDF drawing libraries, with what they pull in, are several megabytes of resident memory.
#pragma once
#include <dlfcn.h>

#include <string>

namespace qf {

// Loads the library by its file name (such as "libcups.so.2"); null, with reason set, when it
// cannot be loaded. Loaded libraries stay for the rest of the run.
void* LoadSharedLibrary(const char* fileName, std::string& reason);

// Points function at the library's function of the name; false, with reason set, when it has none.
template <class Function>
bool BindFunction(void* library, const char* name, Function*& function, std::string& reason) {
  function = reinterpret_cast<Function*>(::dlsym(library, name));
  if (function == nullptr) reason = std::string("the installed library lacks ") + name;
  return function != nullptr;
}

}  // namespace qf
