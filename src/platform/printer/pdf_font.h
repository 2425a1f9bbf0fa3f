// The font printed pages are drawn in: a monospaced outline font, found through fontconfig, that
// has a glyph for every code page 437 character.
#pragma once
#include <memory>

#include "platform/printer/pdf_libraries.h"

namespace qf {

struct FontFaceDeleter {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FontFacePtr = std::unique_ptr<cairo_font_face_t, FontFaceDeleter>;

// Null when no installed font will do.
FontFacePtr FindCodePageFont();

}  // namespace qf
