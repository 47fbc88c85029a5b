#pragma once
// One paragraph of text laid out by Pango on a Cairo context of its own, for
// measuring text and outlining characters: metrics are unhinted and glyph
// positions unrounded, so results do not depend on a screen's resolution.
// The libraries stay in the source; callers that need them take the opaque
// handles.
#include <memory>
#include <string>
#include <string_view>

struct _cairo;
struct _PangoFontDescription;
struct _PangoLayout;

struct PfFontDescriptionFree {
    void operator()(_PangoFontDescription* description) const;
};
using PfFontDescription = std::unique_ptr<_PangoFontDescription, PfFontDescriptionFree>;

// The family, bold and italic as asked, at emPixels pixels per em.
PfFontDescription PfTextFontDescription(const std::string& family, bool bold, bool italic, int emPixels);

class PfTextLayout {
public:
    // What the layout is for: measuring lays out on a one-pixel image;
    // outlining on a recording surface, with outline hinting off too, so
    // that the glyph paths keep the font's own shapes.
    enum class Use { Measure, Outline };

    // The text in the family, bold and italic as asked, at emPixels pixels
    // per em, in one paragraph (line breaks do not start new ones).
    PfTextLayout(Use use, const std::string& family, bool bold, bool italic, int emPixels, std::string_view text);
    ~PfTextLayout();
    PfTextLayout(const PfTextLayout&) = delete;
    PfTextLayout& operator=(const PfTextLayout&) = delete;

    // False when Cairo could not make the context; nothing is laid out then.
    bool IsValid() const;
    _cairo* Cairo() const;
    _PangoLayout* Layout() const;

private:
    struct Parts;
    std::unique_ptr<Parts> m_parts;
};
