/*
 * Turns each object's row into one upright PNG and four render PNGs, and fills the Picture and
 * Render rows that name them. Size texts are read by ParseNurserySize through a small text cursor;
 * PictureSizeOf turns width over height into pixels, and both CheckPictureSizes and WritePictures
 * rely on it, so a row that fails the check also stops the writing. Drawing, encoding and saving
 * then run object by object. Nothing is shared outside the arguments, and the steps that can
 * refuse a row or a file return false with the reason in error.
 */
#include "tools/catalogue/StarterPictures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/PfAtomicFile.h"
#include "platform/PfImageCodec.h"
#include "tools/catalogue/StarterDrawing.h"

namespace StarterCatalogue {

namespace {

// Pictures narrower or wider than this many times their height show their
// object too small to read in the editor's lists.
constexpr double kMinAspect = 0.5;
constexpr double kMaxAspect = 2.5;

// A cursor over a size text: what is read successfully moves m_pos forward. A failed Number may
// leave the position moved, so a caller that wants to try something and back out works on a copy,
// as ReadSide does. The text is only viewed, so it must outlive the cursor.
class SizeText {
public:
    explicit SizeText(std::string_view text)
        : m_text(text)
    {
    }

    bool AtEnd()
    {
        SkipBlanks();
        return m_pos >= m_text.size();
    }
    void SkipBlanks()
    {
        while (m_pos < m_text.size() && m_text[m_pos] == ' ')
            ++m_pos;
    }
    // Matches a prefix, not a whole word. Blanks before it stay skipped even when the word does
    // not match, and a remaining text shorter than the word simply fails to match.
    bool Take(const char* word)
    {
        SkipBlanks();
        const size_t n = std::strlen(word);
        if (m_text.compare(m_pos, n, word) != 0)
            return false;
        m_pos += n;
        return true;
    }
    bool Digits(double& value)
    {
        const char* begin = m_text.data() + m_pos;
        const char* end = m_text.data() + m_text.size();
        // from_chars would itself accept a leading minus, "inf" or "nan". Asking for a digit or a
        // point first keeps negative sizes out and leaves "-" to RangeMark.
        if (begin == end || !(std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.'))
            return false;
        // The fixed format stops before an "e", so letters after a number are never taken as an
        // exponent, and the result does not depend on the locale.
        const auto [ptr, ec] = std::from_chars(begin, end, value, std::chars_format::fixed);
        if (ec != std::errc() || !std::isfinite(value))
            return false;
        m_pos += size_t(ptr - begin);
        return true;
    }
    // "6", "2.5", "3/8", "2 3/8".
    bool Number(double& value)
    {
        SkipBlanks();
        if (!Digits(value))
            return false;
        const size_t afterWhole = m_pos;
        double numerator = value, denominator = 0;
        if (m_pos < m_text.size() && m_text[m_pos] == '/') {
            ++m_pos;
            if (!Digits(denominator) || denominator == 0)
                return false;
            value = numerator / denominator;
            return true;
        }
        // A mixed number: whole, blank, fraction.
        SkipBlanks();
        // For "2 3/8" the value is already 2, the numerator becomes 3 and the denominator 8,
        // giving 2.375. The blank is required, since without it the digits would belong to the
        // first number.
        if (m_pos > afterWhole && Digits(numerator) && m_pos < m_text.size() && m_text[m_pos] == '/') {
            ++m_pos;
            if (!Digits(denominator) || denominator == 0)
                return false;
            value += numerator / denominator;
            return true;
        }
        // No fraction followed, so any second number read on the way is given back: "1 6" yields 1
        // and leaves the 6 for the caller to judge.
        m_pos = afterWhole;
        return true;
    }
    // 12 for feet, 1 for inches, 0 for no unit.
    double Unit()
    {
        for (const char* feet : {"'", "\xE2\x80\x99", "ft"})
            if (Take(feet))
                return 12;
        for (const char* inches : {"\"", "\xE2\x80\x9D", "''", "in"})
            if (Take(inches))
                return 1;
        return 0;
    }
    // The rest is words of letters after a blank.
    bool TrailingWords()
    {
        // Callers skip blanks first, through AtEnd, so the character before m_pos tells whether a
        // blank separated the words. A word glued to the size, as in 6"pot, is refused.
        if (m_pos == 0 || m_text[m_pos - 1] != ' ')
            return false;
        for (size_t i = m_pos; i < m_text.size(); ++i)
            if (!std::isalpha(static_cast<unsigned char>(m_text[i])) && m_text[i] != ' ')
                return false;
        m_pos = m_text.size();
        return true;
    }
    // The blank in "to " keeps a word such as "tons" from being read as a range.
    bool RangeMark() { return Take("-") || Take("\xE2\x80\x93") || Take("to "); }
    bool DimensionMark() { return Take("x") || Take("X") || Take("\xC3\x97"); }

private:
    std::string_view m_text;
    size_t m_pos = 0;
};

// One side of a range: "6'", "1'6\"", "18"; unit is 12 for feet, 1 for
// inches, 0 where the side names none.
struct Side {
    double value = 0;
    double unit = 0;
    double moreInches = 0;
    // A side's own unit wins, then the other side's, then inches. For "15-20'" the 15 has no unit
    // and borrows 12, giving 180. moreInches is already in inches and is added unscaled.
    double Inches(double otherUnit) const { return value * (unit ? unit : otherUnit ? otherUnit : 1) + moreInches; }
};

bool ReadSide(SizeText& in, Side& side)
{
    side = {};
    if (!in.Number(side.value))
        return false;
    side.unit = in.Unit();
    // Feet followed by inches: 1'6".
    if (side.unit == 12) {
        // Reading ahead on a copy means a number that is not marked as inches stays unread. 1'6"
        // gives 12 + 6 = 18, while in 1'6 the 6 is left over and ParseNurserySize refuses the
        // text.
        SizeText probe = in;
        double more = 0;
        if (probe.Number(more) && probe.Unit() == 1) {
            in = probe;
            side.moreInches = more;
        }
    }
    return true;
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// Pads to at least four digits and never cuts: 7 becomes "0007" and 12345 stays "12345".
std::string Digits4(int id)
{
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, id);
    std::string digits(buffer, ec == std::errc() ? end : buffer);
    if (digits.size() < 4)
        digits.insert(0, 4 - digits.size(), '0');
    return digits;
}

// The name comes from the id alone, so two objects with the same id in one image folder would
// write to the same file.
std::string PictureFileName(const Object& object)
{
    return "P" + Digits4(object.id) + ".png";
}

bool MakeFolder(const std::filesystem::path& folder, std::string& error)
{
    std::error_code ec;
    // A folder that already exists is no failure: create_directories reports that by its return
    // value, not in ec, so the return value is left unused.
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) {
        error = "cannot make the folder " + folder.string() + ": " + (ec ? ec.message() : "not a folder");
        return false;
    }
    return true;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    PfAtomicFile file(path.string());
    // The tests run left to right and stop at the first failure, so Commit is reached only after
    // the whole Write has succeeded.
    if (!file.IsOpen() || !file.Write(bytes) || !file.Commit()) {
        error = "cannot write " + path.string() + ": " + file.ErrorText();
        return false;
    }
    return true;
}

bool WritePng(const PfImage& image, const std::filesystem::path& path, std::string& error)
{
    std::vector<uint8_t> png;
    // An empty image or a failed encoding ends here, before the path is touched.
    if (image.IsEmpty() || !PfEncodePng(image, png)) {
        error = "cannot draw " + path.string();
        return false;
    }
    return WriteFile(path, png, error);
}

DrawingLook LookOf(const RenderStyle& style)
{
    const std::string folder = style.folder;
    if (folder == "Hand")
        return DrawingLook::Hand;
    if (folder == "Pastel")
        return DrawingLook::Pastel;
    if (folder == "WaterColor")
        return DrawingLook::WaterColor;
    // Photo is also the answer for a folder name not listed above, so a new style needs its own
    // test here to get another look.
    return DrawingLook::Photo;
}

} // namespace

// Gives the midpoint of a range, so "15-20'" is (180 + 240) / 2 = 210 inches. Further dimensions
// must be readable but are dropped: "4' x 300' roll" is 48. On failure, which includes an empty
// text, inches is 0.
bool ParseNurserySize(const std::string& text, double& inches)
{
    inches = 0;
    SizeText in(text);
    Side first, second;
    if (!ReadSide(in, first))
        return false;
    const bool range = in.RangeMark();
    if (range && !ReadSide(in, second))
        return false;
    for (Side ignored; in.DimensionMark();)
        if (!ReadSide(in, ignored))
            return false;
    // What the size is of: "1/4\" minus", "10' radius", "4' x 300' roll".
    if (!in.AtEnd() && !in.TrailingWords())
        return false;
    // "15-20'": the unit after the range is the unit of both sides.
    inches = range ? (first.Inches(second.unit) + second.Inches(first.unit)) / 2 : first.Inches(0);
    return true;
}

bool PictureSizeOf(const Tables& tables, const Object& object, PictureSize& size, std::string& error)
{
    size = {};
    const DrawingKind* kind = FindDrawing(object.drawing);
    if (!kind) {
        error = tables.Where(object, "Drawing") + "no picture is drawn for the Drawing " + Quoted(object.drawing);
        return false;
    }
    // The typical height is preferred and the maximum height stands in when it is empty;
    // heightColumn follows the choice so that errors name the column actually read.
    const bool hasTypical = !object.typicalHeight.empty();
    const std::string& heightText = hasTypical ? object.typicalHeight : object.maximumHeight;
    const char* heightColumn = hasTypical ? "TypicalHeight" : "MaximumHeight";
    double width = 0, height = 0;
    const bool hasWidth = !object.width.empty(), hasHeight = !heightText.empty();
    // Sizes that are present must be readable and above zero even for kinds whose picture ignores
    // them. This also keeps the division below away from a zero height.
    if (hasWidth && !ParseNurserySize(object.width, width)) {
        error = tables.Where(object, "Width") + Quoted(object.width) + " is no size for the picture";
        return false;
    }
    if (hasHeight && !ParseNurserySize(heightText, height)) {
        error = tables.Where(object, heightColumn) + Quoted(heightText) + " is no size for the picture";
        return false;
    }
    if (hasWidth && width <= 0) {
        error = tables.Where(object, "Width") + "a Width of " + Quoted(object.width) + " gives a picture 0 pixels wide";
        return false;
    }
    if (hasHeight && height <= 0) {
        error = tables.Where(object, heightColumn) + "a " + heightColumn + " of " + Quoted(heightText)
            + " gives a picture of no height";
        return false;
    }
    double aspect = kind->aspect;
    if (kind->proportional && hasWidth && hasHeight) {
        const double pixels = std::round(kPictureHeight * width / height);
        if (pixels < 1) {
            error = tables.Where(object, "Width") + "a Width of " + Quoted(object.width) + " over a " + heightColumn
                + " of " + Quoted(heightText) + " gives a picture 0 pixels wide";
            return false;
        }
        // This limit is tested on the true proportions, before the clamp below. A ratio of 3
        // within the limit is accepted and drawn at 2.5; one beyond the limit is an error in the
        // row.
        if (pixels > kMaxPictureAspectWidth) {
            char buffer[32];
            // The cap at 1e15 keeps the cast defined, since a double too large for long long has
            // no defined conversion.
            const auto [end, ec]
                = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(std::min(pixels, 1e15)));
            error = tables.Where(object, "Width") + "a Width of " + Quoted(object.width) + " over a " + heightColumn
                + " of " + Quoted(heightText) + " gives a picture "
                + std::string(buffer, ec == std::errc() ? end : buffer) + " pixels wide, beyond "
                + std::to_string(kMaxPictureAspectWidth);
            return false;
        }
        aspect = width / height;
    }
    // The clamp also covers the kind's own aspect, used when a size is missing or the kind is not
    // proportional.
    aspect = std::clamp(aspect, kMinAspect, kMaxAspect);
    size.height = kPictureHeight;
    size.width = static_cast<int>(std::lround(kPictureHeight * aspect));
    return true;
}

// Applies the rule WritePictures uses without writing anything, and stops at the first row that
// fails.
bool CheckPictureSizes(const Tables& tables, std::string& error)
{
    PictureSize size;
    for (const Object& object : tables.objects)
        if (!PictureSizeOf(tables, object, size, error))
            return false;
    return true;
}

bool WritePictures(const Tables& tables, const std::string& imageFolder, const std::string& renderFolder,
    std::vector<Picture>& pictures, std::vector<Render>& renders, std::string& error)
{
    pictures.clear();
    renders.clear();
    // Runs parallel to tables.objects. This first pass checks all rows before any folder or file
    // is made, so a bad row leaves the disk as it was.
    std::vector<PictureSize> sizes(tables.objects.size());
    for (size_t i = 0; i < tables.objects.size(); ++i) {
        const Object& object = tables.objects[i];
        if (!PictureSizeOf(tables, object, sizes[i], error))
            return false;
        if (!tables.FindSubcategory(object.subcategoryId)) {
            error = tables.Where(object, "SubcategoryID") + "no subcategory " + std::to_string(object.subcategoryId)
                + " holds the picture";
            return false;
        }
    }
    const std::filesystem::path renderRoot(renderFolder);
    for (const RenderStyle& style : kRenderStyles)
        if (!MakeFolder(renderRoot / style.folder, error))
            return false;
    for (size_t i = 0; i < tables.objects.size(); ++i) {
        const Object& object = tables.objects[i];
        // Used without a null test because the first pass has already found this subcategory.
        const Subcategory* sub = tables.FindSubcategory(object.subcategoryId);
        const std::filesystem::path folder = std::filesystem::path(imageFolder) / sub->imageFolder;
        if (!MakeFolder(folder, error))
            return false;
        const Head* head = tables.FindHead(object.id);
        const PfImage image = DrawPicture(object, head, sizes[i].width, sizes[i].height);
        Picture picture;
        picture.objectId = object.id;
        picture.fileName = PictureFileName(object);
        picture.index = 1;
        if (!WritePng(image, folder / picture.fileName, error))
            return false;
        // The Thumbnail and BigThumbnail cells stay null: they are caches
        // that each program fills at the size it shows, from this file.
        Render render;
        render.objectId = object.id;
        // Paired with kRenderStyles by position: hand, pastel, water colour, photo. Reordering
        // that table without this one would put file names in the wrong fields, while the look,
        // taken from the folder name, would still be right.
        std::string* names[4] = {&render.hand, &render.pastel, &render.waterColor, &render.photo};
        for (int s = 0; s < 4; ++s) {
            const RenderStyle& style = kRenderStyles[s];
            *names[s] = std::string(style.prefix) + Digits4(object.id) + ".png";
            const PfImage view = DrawRender(object, head, LookOf(style), kRenderSide);
            if (!WritePng(view, renderRoot / style.folder / *names[s], error))
                return false;
        }
        // Rows are added only once the picture and its four renders are written. If a later object
        // fails, the earlier rows and files remain.
        pictures.push_back(std::move(picture));
        renders.push_back(std::move(render));
    }
    return true;
}

} // namespace StarterCatalogue
