/*
 * Stores a text style with its font by name in the stream and by table row in memory. Saving
 * writes a single layout, while loading picks one of several by the archive's version. The font
 * table may be missing on either side, and both directions then carry on with a fallback.
 */
#include "geometry/records/KtGeFont.h"

#include <cmath>
#include <string>

#include "base/hv/HvFontNames.h"
#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "base/hv/HvString.h"

namespace {

// The first maxChars characters (code points) of a UTF-8 text.
std::string firstCharacters(const std::string& text, int maxChars)
{
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are not counted, so the cut falls on
        // a lead byte. With maxChars 1, a two-byte letter followed by "a" returns at i = 2 with
        // both its bytes.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars)
            return text.substr(0, i);
    }
    return text;
}

double readFinite(HvLoad& load, const char* what)
{
    double v = load.ReadDouble();
    if (!std::isfinite(v))
        throw PfArchiveError(PfArchiveCause::BadValue, std::string("font record: the ") + what + " is not a number");
    return v;
}

void giveName(const std::string& name, char* buffer, int size)
{
    // The size is tested before the cast, which would turn a negative one into a huge count.
    if (buffer && size > 0)
        HvString::Copy(buffer, name.c_str(), static_cast<unsigned>(size));
}

} // namespace

void KtGeFont::Save_CAD3D(HvSave& save) const
{
    save.WriteDouble(m_width);
    save.WriteDouble(m_height);
    save.WriteAngle(m_rotation);
    save.WriteAngle(m_oblique);
    save.WriteUShort(m_flags);
    const HvFontNames* fonts = save.FontNames();
    save.WriteString(fonts ? fonts->GetRowName(m_faceRow) : std::string());
}

void KtGeFont::Load_CAD3D(HvLoad& load, char* name, int size)
{
    const HvFontNames* fonts = load.FontNames();
    // Gives row 0 without a table, and the table's default font for a name it does not find.
    auto rowOfName = [fonts](const std::string& text) -> int32_t {
        int32_t row = 0;
        if (!fonts)
            return 0;
        return fonts->ParseName(text, row) ? row : fonts->GetDefaultFont();
    };
    // Nothing is changed until the whole record has been read.
    KtGeFont f = *this;
    std::string text;
    if (load.Version() > HvArchive::kVersion402) {
        f.m_width = readFinite(load, "width");
        f.m_height = readFinite(load, "height");
        f.m_rotation = readFinite(load, "rotation");
        f.m_oblique = readFinite(load, "slant");
        f.m_flags = load.ReadUShort();
        text = firstCharacters(load.ReadString(), kMaxNameLength);
        f.m_faceRow = rowOfName(text);
    } else {
        f.m_width = readFinite(load, "width");
        f.m_height = readFinite(load, "height");
        load.ReadDouble(); // not used by these versions
        f.m_rotation = readFinite(load, "rotation");
        // Dropped as well, but it must be read so that the font field after it is found in its
        // place.
        load.ReadDouble();
        f.m_oblique = 0.0;
        f.m_flags = 0;
        // Only this combination stores a row number; the other old streams store a name.
        if (load.Version() == HvArchive::kVersion401 && load.TableRevision() < 3) {
            int32_t row = load.ReadInt();
            // A row that is not in the table, below it as well as past it,
            // takes the default font.
            if (fonts && (row < 0 || row >= fonts->GetCount()))
                row = fonts->GetDefaultFont();
            // Without a table the range check above is skipped: row 7 is kept as read, while -2
            // becomes 0.
            f.m_faceRow = row < 0 ? 0 : row;
        } else {
            text = firstCharacters(load.ReadString(), kMaxNameLength);
            f.m_faceRow = rowOfName(text);
        }
    }
    *this = f;
    giveName(text, name, size);
}
