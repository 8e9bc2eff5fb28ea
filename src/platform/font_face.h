#pragma once
// Lines of UTF-8 text drawn from a TrueType font file with stb_truetype: white glyphs with
// their coverage in alpha, so that the painter tints them with the item's colour when blending.
// The desktop and the browser draw text through this one path.
#include <memory>
#include <string>

#include "platform/image.h"

namespace engine {

class FontFace {
  public:
    // Reads the font file. A missing or unreadable file leaves the face empty (Ok() false);
    // the caller says so once and draws no text.
    explicit FontFace(const std::string& path);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    [[nodiscard]] bool Ok() const { return impl_ != nullptr; }
    // Pixels from one baseline to the next at `px` pixels to the em.
    [[nodiscard]] float LineSkip(int px) const;
    // How wide RenderLine draws `utf8` at `px` pixels to the em (its advances and kerning).
    [[nodiscard]] float LineWidth(const std::string& utf8, int px) const;
    // One line (no line breaks) as tall as the font's ascent plus descent and as wide as its
    // advances; an empty picture for empty text or an empty face. Characters the font lacks
    // show as its missing-glyph box; broken UTF-8 bytes show as U+FFFD.
    [[nodiscard]] Image RenderLine(const std::string& utf8, int px) const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
