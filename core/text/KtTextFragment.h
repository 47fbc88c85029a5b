#pragma once
// Formatted text runs: a run (KtTextFragment) is a piece of text with one
// format, a run list (KtTextFragmentArray) the whole content of a text entity.
//
// Text is UTF-8 in memory and a character is a code point, so counts and
// positions never split a character. A text position packs the run index in
// its upper 16 bits and the character index in its lower 16 bits; places past
// 65,535 in either half cannot be named and are refused.
//
// Fonts, palette colours and character measurement come from the application
// through KtTextServices (the drawing library's KtDwgTextServices in every
// program); without them, as in the tests of this folder, a run measures
// with a plain half-em advance and files carry no font names.
//
// In the native file a run's single-byte text is in the code page of its
// font's character set, not always Windows-1252.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class KtDbDrawing;
class KtSaveContext;
class KtLoad;
class KtTextFragmentArray;

// What a run list asks of the text entity that owns it.
class KtTextOwner {
public:
    virtual ~KtTextOwner() = default;
    virtual double WidthFactor() const = 0;
    virtual double TabWidth() const = 0;
    // The entity's extent no longer matches its measured runs.
    virtual void SetExtentDirty() = 0;
};

// The font table, the palette, the current drawing's text variables and the
// measurement of characters, as the application provides them.
class KtTextServices {
public:
    virtual ~KtTextServices() = default;
    // Font table rows by index; names are what files carry.
    virtual bool FindFont(const std::string& name, std::uint32_t& row) const = 0;
    virtual std::uint32_t DefaultFont() const = 0;
    virtual std::string FontName(std::uint32_t row) const = 0;
    virtual int FontCharset(std::uint32_t row) const = 0;
    // Advances of each code point of text in em units (advance / em size)
    // for the font row at the width factor, bold and italic as the run's
    // flags say; false when the font cannot be measured. A value not
    // positive or above three ems is not trusted.
    virtual bool Advances(std::uint32_t row, double widthFactor, std::uint32_t flags, const std::string& text,
                          std::vector<double>& advances) const = 0;
    // The font's average character width in em units at the width factor.
    virtual double AverageAdvance(std::uint32_t row, double widthFactor) const = 0;
    // The current drawing's text aspect and tab width; false without a drawing.
    virtual bool DrawingTextVariables(double& aspect, double& tabWidth) const = 0;
    // Colours from 16 on are palette entries of the drawing being written:
    // their name and RGB go to files.
    virtual bool PaletteEntry(const KtDbDrawing* drawing, std::int32_t color, std::string& name,
                              std::uint32_t& rgb) const = 0;
    // The colour of a palette name in the loading drawing, else of the
    // entry closest to rgb; false when the drawing has no palette to look
    // in (the stored colour index then stands).
    virtual bool PaletteColor(const KtDbDrawing* drawing, const std::string& name, std::uint32_t rgb,
                              std::int32_t& color) const = 0;
    // Rich text: the RGB a colour index draws with on the drawing's layer,
    // the drawing's colour closest to an RGB, and the drawing's text height.
    virtual bool ColorRgb(const KtDbDrawing* drawing, int layer, std::int32_t color,
                          std::uint32_t& rgb) const = 0;
    virtual std::int32_t ClosestColor(const KtDbDrawing* drawing, std::uint32_t rgb) const = 0;
    virtual bool DrawingTextHeight(const KtDbDrawing* drawing, double& height) const = 0;
};

// The services installed by the application (null: none). Not owned.
void KtTextSetServices(KtTextServices* services);
KtTextServices* KtTextGetServices();

class KtTextFragment {
public:
    // Effect and structure flags.
    static constexpr std::uint32_t kBold = 0x1;
    static constexpr std::uint32_t kItalic = 0x2;
    static constexpr std::uint32_t kUnderline = 0x4;
    static constexpr std::uint32_t kStrikeOut = 0x8;
    static constexpr std::uint32_t kEffects = 0xF;
    static constexpr std::uint32_t kLineEnd = 0x80;
    static constexpr std::uint32_t kFormula = 0x100;
    static constexpr std::uint32_t kWrapEnd = 0x200;
    static constexpr std::uint32_t kLineBreaks = kLineEnd | kWrapEnd;
    // Format mask bits beyond the effects.
    static constexpr unsigned long kFormatHeight = 0x10;
    static constexpr unsigned long kFormatOffset = 0x20;
    static constexpr unsigned long kFormatFont = 0x40;
    static constexpr unsigned long kFormatColor = 0x80;
    static constexpr std::uint32_t kNoFont = 0x80000000u;

    KtTextFragment() = default;
    KtTextFragment(const KtTextFragment&) = default;
    KtTextFragment& operator=(const KtTextFragment&) = default;

    const char* Text() const { return m_text.c_str(); }
    const std::string& TextString() const { return m_text; }
    // The text as UTF-16, made once and kept until the text changes.
    const std::u16string& WText() const;
    void SetText(const char* text);
    void SetWText(const char16_t* text);

    int CharSet() const;
    int GetCodePage() const;
    std::size_t NumBytes() const { return m_text.size(); }
    unsigned NumCharacters() const;

    double Height() const { return m_height; }
    double Offset() const { return m_offset; }
    std::uint32_t Font() const { return m_font; }
    std::int32_t Color() const { return m_color; }
    std::uint32_t Flags() const { return m_flags; }
    KtTextFragmentArray* Parent() const { return m_parent; }

    void SetHeight(double height);
    void SetFont(std::uint32_t font);
    void SetFlags(std::uint32_t flags);
    void SetParent(KtTextFragmentArray* parent);
    void SetOffset(double offset) { m_offset = offset; }
    void SetColor(std::int32_t color) { m_color = color; }

    void ClearWidthCache() { m_widths.clear(); }
    bool HasWidths() const { return !m_widths.empty(); }
    double Width();
    void CharWidths(double x, std::vector<float>& out);
    void RecalcCharWidths(double x);
    // Takes widths as the run's measure (one per character, one 0 for an
    // empty run), as the parts of a measured run split at a character keep
    // theirs; false, with the measure cleared, when the count does not fit.
    bool SetCharWidths(std::vector<float> widths);

    // Copies what mask names of format; effect bits one by one.
    void Set(const KtTextFragment& format, unsigned long mask);
    bool IsSameFormat(const KtTextFragment& other) const;
    int InsertChars(unsigned at, const char* s);
    int DeleteChars(unsigned from, unsigned to);

    void Save_CAD3D(KtSaveContext& save) const;
    void Load_CAD3D(KtLoad& load);

private:
    void TextChanged();

    std::string m_text;
    mutable std::u16string m_wide;
    mutable bool m_wideValid = false;
    double m_height = 0.0;
    std::vector<float> m_widths;
    double m_offset = 0.0;
    std::uint32_t m_font = kNoFont;
    std::int32_t m_color = 0;
    std::uint32_t m_flags = 0;
    KtTextFragmentArray* m_parent = nullptr;
};
