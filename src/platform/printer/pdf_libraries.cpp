/*
 * Loads cairo, then fontconfig, and fills the function pointers on the first call; later calls
 * repeat that outcome, so a failed load is not tried again.
 */
#include "platform/printer/pdf_libraries.h"

#include "platform/printer/shared_library.h"

namespace qf {

bool LoadPdfLibraries(std::string& reason) {
  static std::string failure;
  static const bool loaded = [] {
    void* cairo = LoadSharedLibrary("libcairo.so.2", failure);
    void* fonts = cairo != nullptr ? LoadSharedLibrary("libfontconfig.so.1", failure) : nullptr;
    if (fonts == nullptr) return false;
    bool ok = true;
// After one failed bind, ok skips the rest, leaving failure as that bind left it.
#define QF_BIND_CAIRO(name) ok = ok && BindFunction(cairo, #name, name, failure);
#define QF_BIND_FONTS(name) ok = ok && BindFunction(fonts, #name, name, failure);
    QF_PDF_FUNCTIONS(QF_BIND_CAIRO)
    QF_FONT_FUNCTIONS(QF_BIND_FONTS)
#undef QF_BIND_CAIRO
#undef QF_BIND_FONTS
    return ok;
  }();
  if (!loaded) reason = failure;
  return loaded;
}

}  // namespace qf
