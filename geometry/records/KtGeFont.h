#pragma once
// A text style: character width and height, rotation, slant, the row of the
// font in the drawing's font table and the style flags. In the stream the
// font is stored by name, which the stream's font lookup turns into a row.
#include <cstdint>
#include <string>

#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeSize.h"

class HvLoad;
class HvSave;

class KtGeFont {
public:
    static constexpr uint32_t kBold = 0x001;
    static constexpr uint32_t kItalic = 0x002;
    static constexpr uint32_t kUnderline = 0x004;
    static constexpr uint32_t kStrikeout = 0x008;
    static constexpr uint32_t kOverline = 0x010;
    static constexpr uint32_t kMirroredX = 0x020;
    static constexpr uint32_t kMirroredY = 0x040;
    static constexpr uint32_t kStackTop = 0x080;
    static constexpr uint32_t kStackBottom = 0x100;
    static constexpr uint32_t kVertical = 0x200;
    // Characters of a stored font name that are taken.
    static constexpr int kMaxNameLength = 255;

    KtGeFont() = default;

    double Width() const { return m_width; }
    KtGeFont& SetWidth(double w) { m_width = w; return *this; }
    double Height() const { return m_height; }
    KtGeFont& SetHeight(double h) { m_height = h; return *this; }
    KtGeSize2d Size() const { return {m_width, m_height}; }
    KtGeFont& SetSize(const KtGeSize2d& s) { m_width = s.width; m_height = s.height; return *this; }
    // width / height.
    double WidthFactor() const { return m_width / m_height; }
    // width := height x f.
    KtGeFont& SetWidthFactor(double f) { m_width = m_height * f; return *this; }
    const KtGeAngle& Rotation() const { return m_rotation; }
    KtGeFont& SetRotation(const KtGeAngle& a) { m_rotation = a; return *this; }
    int32_t FaceRow() const { return m_faceRow; }
    KtGeFont& SetFaceRow(int32_t row) { m_faceRow = row; return *this; }
    const KtGeAngle& Oblique() const { return m_oblique; }
    KtGeFont& SetOblique(const KtGeAngle& a) { m_oblique = a; return *this; }
    // The 16 stored bits, widened.
    uint32_t Flags() const { return m_flags; }
    // Keeps the low 16 bits.
    KtGeFont& SetFlags(uint32_t f) { m_flags = static_cast<uint16_t>(f); return *this; }

    bool IsBold() const { return has(kBold); }
    KtGeFont& SetBold(bool on = true) { return set(kBold, on); }
    bool IsItalic() const { return has(kItalic); }
    KtGeFont& SetItalic(bool on = true) { return set(kItalic, on); }
    bool IsUnderline() const { return has(kUnderline); }
    KtGeFont& SetUnderline(bool on = true) { return set(kUnderline, on); }
    bool IsStrikeout() const { return has(kStrikeout); }
    KtGeFont& SetStrikeout(bool on = true) { return set(kStrikeout, on); }
    bool IsOverline() const { return has(kOverline); }
    KtGeFont& SetOverline(bool on = true) { return set(kOverline, on); }
    bool IsMirroredX() const { return has(kMirroredX); }
    KtGeFont& SetMirroredX(bool on = true) { return set(kMirroredX, on); }
    bool IsMirroredY() const { return has(kMirroredY); }
    KtGeFont& SetMirroredY(bool on = true) { return set(kMirroredY, on); }
    bool IsStackTop() const { return has(kStackTop); }
    KtGeFont& SetStackTop(bool on = true) { return set(kStackTop, on); }
    bool IsStackBottom() const { return has(kStackBottom); }
    KtGeFont& SetStackBottom(bool on = true) { return set(kStackBottom, on); }
    bool IsVertical() const { return has(kVertical); }
    KtGeFont& SetVertical(bool on = true) { return set(kVertical, on); }

    // Width, height, rotation, oblique, flags and the face row's name.
    void Save_CAD3D(HvSave& save) const;
    // The record of the stream's file version; the name read (at most
    // kMaxNameLength characters) goes to name when given, cut to size - 1
    // bytes at a character boundary; the row-number form gives "".
    void Load_CAD3D(HvLoad& load, char* name = nullptr, int size = 0);

private:
    bool has(uint32_t bit) const { return (m_flags & bit) != 0; }
    KtGeFont& set(uint32_t bit, bool on)
    {
        m_flags = static_cast<uint16_t>(on ? (m_flags | bit) : (m_flags & ~bit));
        return *this;
    }

    double m_width = 1.0;
    double m_height = 1.0;
    KtGeAngle m_rotation;
    int32_t m_faceRow = 0;
    KtGeAngle m_oblique;
    uint16_t m_flags = 0;
};
