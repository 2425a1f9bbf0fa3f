// The PDF drawing libraries (cairo, fontconfig), loaded when a pdf: destination is first used.
// Each function the PDF destination calls is a pointer here of the same name, in namespace qf,
// where it hides the library's own declaration: the calls read as plain library calls.
#pragma once
#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace qf {

#define QF_PDF_FUNCTIONS(F)                                                                                        \
  F(cairo_create) F(cairo_destroy) F(cairo_font_extents) F(cairo_font_face_destroy) F(cairo_font_face_status)     \
  F(cairo_ft_font_face_create_for_pattern) F(cairo_move_to) F(cairo_pdf_surface_add_outline) F(cairo_pdf_surface_create_for_stream)               \
  F(cairo_pdf_surface_set_metadata) F(cairo_set_font_face) F(cairo_set_font_size) F(cairo_set_source_rgb)       \
  F(cairo_show_page) F(cairo_show_text) F(cairo_status) F(cairo_status_to_string) F(cairo_surface_destroy)        \
  F(cairo_surface_finish) F(cairo_surface_status) F(cairo_text_extents)
#define QF_FONT_FUNCTIONS(F)                                                                                       \
  F(FcCharSetAddChar) F(FcCharSetCreate) F(FcCharSetDestroy) F(FcCharSetIsSubset) F(FcConfigSubstitute)           \
  F(FcDefaultSubstitute) F(FcFontRenderPrepare) F(FcFontSetDestroy) F(FcFontSort) F(FcInit) F(FcNameParse)        \
  F(FcPatternAddInteger) F(FcPatternDestroy) F(FcPatternGetBool) F(FcPatternGetCharSet) F(FcPatternGetInteger)

#define QF_PDF_POINTER(name) inline decltype(&::name) name = nullptr;
QF_PDF_FUNCTIONS(QF_PDF_POINTER)
QF_FONT_FUNCTIONS(QF_PDF_POINTER)
#undef QF_PDF_POINTER

// Loads the libraries once; false, with reason set, when they cannot be loaded.
bool LoadPdfLibraries(std::string& reason);

}  // namespace qf
