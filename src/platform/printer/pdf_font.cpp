/*
 * Finds a font by letting fontconfig rank the installed ones against a request and taking the
 * first that passes a strict check. The request only orders the candidates, so Usable decides on
 * each one's own properties. The chosen pattern is then completed and turned into a cairo face,
 * which the caller owns.
 */
#include "platform/printer/pdf_font.h"

#include "platform/text/cp437.h"

namespace qf {

namespace {

struct CharSetDeleter {
  void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

std::unique_ptr<FcCharSet, CharSetDeleter> CodePageCharacters() {
  std::unique_ptr<FcCharSet, CharSetDeleter> set(FcCharSetCreate());
  // Byte 0 prints as a blank, like byte 32.
  for (int byte = 1; byte < 256; ++byte) FcCharSetAddChar(set.get(), cp437::ToUnicode(static_cast<std::uint8_t>(byte)));
  return set;
}

// A property the font does not state counts as a failure. The set put in has still belongs to the
// pattern and must not be destroyed here.
bool Usable(FcPattern* font, const FcCharSet* needed) {
  int spacing = 0;
  FcBool outline = FcFalse;
  FcCharSet* has = nullptr;
  return FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing == FC_MONO &&
         FcPatternGetBool(font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue &&
         FcPatternGetCharSet(font, FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetIsSubset(needed, has);
}

}  // namespace

FontFacePtr FindCodePageFont() {
  if (FcInit() == FcFalse) return nullptr;
  const auto needed = CodePageCharacters();
  std::unique_ptr<FcPattern, PatternDeleter> wanted(FcNameParse(reinterpret_cast<const FcChar8*>("monospace")));
  FcPatternAddInteger(wanted.get(), FC_SPACING, FC_MONO);
  FcPatternAddInteger(wanted.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted.get(), FC_SLANT, FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, wanted.get(), FcMatchPattern);
  FcDefaultSubstitute(wanted.get());
  FcResult result = FcResultNoMatch;
  // FcFalse turns trimming off: otherwise fonts that add no characters to those ranked before them
  // would be left out, though one of them may be the first usable one.
  const std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(nullptr, wanted.get(), FcFalse, nullptr, &result));
  if (!fonts) return nullptr;
  for (int i = 0; i < fonts->nfont; ++i) {
    if (!Usable(fonts->fonts[i], needed.get())) continue;
    const std::unique_ptr<FcPattern, PatternDeleter> chosen(FcFontRenderPrepare(nullptr, wanted.get(), fonts->fonts[i]));
    if (!chosen) continue;
    // cairo reports failure through the face's status, not a null pointer; a failed face is
    // released here and the next font tried.
    FontFacePtr face(cairo_ft_font_face_create_for_pattern(chosen.get()));
    if (cairo_font_face_status(face.get()) == CAIRO_STATUS_SUCCESS) return face;
  }
  return nullptr;
}

}  // namespace qf
