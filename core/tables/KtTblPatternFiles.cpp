/*
 * Turns the text of line-pattern and hatch-pattern files into rows of the style and hatch tables,
 * and fills the hatch table at start-up. The path entry points read a file into memory and pass
 * the text to parsers that can also be called directly. Both parsers take lines from LineReader,
 * split them with Fields, and keep at most one pattern open, from its asterisk header until it is
 * added or dropped. Names the table already knows are skipped, so files can be read again. The
 * start-up code adds the built-in rows before the folder's files, and one process-wide flag
 * remembers which of the two Acad hatch files was chosen.
 */
#include "core/tables/KtTblPatternFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/KtTblDefaultRows.h"
#include "core/tables/KtTblStyle.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtNumberSettings.h"
#include "platform/PfFile.h"
#include "platform/PfTextCodec.h"

namespace {

// A line read into the 255-character buffer of the file formats.
constexpr size_t kLineBytes = 254;
// Dash lengths a pattern line gives at most.
constexpr int kLineDashes = 6;
// Radians in one degree: 45 in a pattern file becomes 45 * kDegree, about 0.785.
constexpr double kDegree = KtGeAngle::kPi / 180.0;

// -1 until an Acad hatch file is accepted, then 0 for Acad or 1 for AcadISO. It is shared by all
// hatch tables, and the last accepted file decides.
int g_hatchIsoFlag = -1;

// The file's bytes; empty when it cannot be read (a folder, a FIFO, gone).
std::string ReadFileText(const char* path)
{
    std::string text;
    if (!path)
        return text;
    const int fd = PfOpenRegularFile(path, O_RDONLY);
    if (fd < 0)
        return text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        // Appended by length, so zero bytes in the file survive to LineReader, which ends the line
        // there.
        text.append(buffer, size_t(n));
    }
    ::close(fd);
    return text;
}

// The lines of a pattern file as the readers see them, in UTF-8.
class LineReader {
public:
    // Holds only a view: the text must outlive the reader.
    explicit LineReader(std::string_view text) : m_text(text) {}

    bool Next(std::string& line)
    {
        // A newline at the very end of the text yields no extra empty line, because m_at then
        // equals the size.
        if (m_at >= m_text.size())
            return false;
        size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos)
            end = m_text.size();
        std::string_view raw = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        // The zero byte is looked for before the carriage return, so a return is stripped only
        // when it ends what is left.
        if (const size_t nul = raw.find('\0'); nul != std::string_view::npos)
            raw = raw.substr(0, nul);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        if (PfTextCodec::IsValidUtf8(raw)) {
            if (raw.size() > kLineBytes) {
                size_t cut = kLineBytes;
                // raw[cut] is the first byte dropped. While it is a continuation byte the cut
                // moves back to the lead byte, so no character is split: a two-byte character at
                // bytes 253 and 254 goes entirely and 253 bytes stay.
                while (cut > 0 && (static_cast<unsigned char>(raw[cut]) & 0xC0) == 0x80)
                    --cut;
                raw = raw.substr(0, cut);
            }
            line.assign(raw);
        } else {
            // Here the limit counts the bytes of the file; the converted UTF-8 line can be longer
            // than 254.
            line = PfTextCodec::Windows1252ToUtf8(raw.substr(0, kLineBytes));
        }
        return true;
    }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The fields of a line after position from, each without the white space
// before it. A comma that ends the line opens no field.
std::vector<std::string> Fields(const std::string& line, size_t from)
{
    std::vector<std::string> fields;
    size_t at = from;
    while (at <= line.size()) {
        while (at < line.size() && IsBlank(line[at]))
            ++at;
        const size_t comma = line.find(',', at);
        const size_t end = comma == std::string::npos ? line.size() : comma;
        fields.emplace_back(line.substr(at, end - at));
        if (comma == std::string::npos || comma + 1 >= line.size())
            break;
        at = comma + 1;
    }
    return fields;
}

// The header's name and description: the name runs from after the asterisk
// to the first comma, the description from after it to the next comma.
void Header(const std::string& line, std::string& name, std::string& description)
{
    const std::vector<std::string> fields = Fields(line, 1);
    name = fields.empty() ? std::string() : fields[0];
    description = fields.size() > 1 ? fields[1] : std::string();
}

// With kStrCmpEq the comparison answers nonzero for a match, the reverse of strcmp.
bool SameText(const std::string& a, const char* b)
{
    return CAD_StrCompare(a.c_str(), kStrCmpEq, b) != 0;
}

} // namespace

// ---- Line-pattern files --------------------------------------------------------------

void KtTblReadLineTypesText(std::string_view text, const char* fileName, KtTbl* table)
{
    auto* styles = dynamic_cast<KtTbl_STYLE*>(table);
    if (!styles)
        return;
    std::unique_ptr<KtTblLineStyle> open;
    std::string openName;
    LineReader reader(text);
    for (std::string line; reader.Next(line);) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '*') {
            // A header directly after another drops the first one, which never got its pattern
            // line.
            open.reset();
            std::string description;
            Header(line, openName, description);
            int row = 0;
            // A style needs a name to be found again, and an empty name
            // would end the drawing file's list of styles.
            if (openName.empty() || styles->ParseUserStyle(openName, row))
                continue;
            open = std::make_unique<KtTblLineStyle>();
            open->setDescription(description.c_str());
            continue;
        }
        if (!open)
            continue;
        std::vector<std::string> fields = Fields(line, 0);
        std::string kind = fields.empty() ? std::string() : fields[0];
        // Fields strips only leading blanks, so "A ,.5,-.25" needs this to be recognised as
        // alignment A.
        while (!kind.empty() && IsBlank(kind.back()))
            kind.pop_back();
        if (kind.size() != 1 || (kind[0] != 'A' && kind[0] != 'a')) {
            open.reset();
            continue;
        }
        bool complex = false;
        // Field 0 is the alignment, so field k fills segment k - 1: "A,.5,-.25" sets segment 0 to
        // 0.5 and segment 1 to -0.25. Dashes after the sixth are ignored.
        for (size_t k = 1; k < fields.size() && k <= size_t(kLineDashes); ++k) {
            if (!fields[k].empty() && fields[k][0] == '[') {
                // A bracketed field is not a dash length; the style is given up whole rather than
                // added with the dashes before it.
                complex = true;
                break;
            }
            open->setSegment(int(k - 1), CAD_ParScalar(fields[k]));
        }
        // Moving the style out leaves open null, which is what makes the following lines skip.
        std::unique_ptr<KtTblLineStyle> style = std::move(open);
        if (complex || !style->isValid())
            continue;
        style->setFileName(fileName);
        // release gives up ownership in the call. A refused row ends the reading, and styles added
        // before it remain.
        if (styles->AddUserRow(openName, style.release()) == Hv::kidNotInTable)
            return;
    }
}

void CAD_TblReadLineTypes(const char* path, const char* fileName, KtTbl* table)
{
    // Checked before the file is opened, so a table of another kind costs no disk access.
    if (!dynamic_cast<KtTbl_STYLE*>(table))
        return;
    KtTblReadLineTypesText(ReadFileText(path), fileName, table);
}

// ---- Hatch-pattern files -------------------------------------------------------------

void KtTblReadHatchPatternsText(std::string_view text, const char* fileName, int acadFlag, KtTbl* table)
{
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(table);
    if (!hatches)
        return;
    std::unique_ptr<KtTblHatchPattern> open;
    // Hands the open pattern to a row when it is valid; false when the
    // table refused the row.
    auto close = [&]() {
        // open is null after this even when the pattern is invalid. Having nothing to add counts
        // as success; only a refused row stops the reader.
        std::unique_ptr<KtTblHatchPattern> pattern = std::move(open);
        if (!pattern || !pattern->isValid())
            return true;
        pattern->setFileName(fileName ? fileName : "");
        // Copied first, because the pattern itself is given away in the next call.
        const std::string name = pattern->name();
        return hatches->AddUserRow(name, pattern.release()) != Hv::kidNotInTable;
    };
    LineReader reader(text);
    for (std::string line; reader.Next(line);) {
        if (line.empty() || line[0] == ';')
            continue;
        if (line[0] == '*') {
            // The previous pattern goes into the table before the new name is looked up, so a name
            // repeated within one file is checked against it too.
            if (!close())
                return;
            std::string name, description;
            Header(line, name, description);
            int row = 0;
            // open stays null for an unnamed or known pattern, so its family lines are skipped as
            // well.
            if (name.empty() || hatches->ParseUserHatch(name, row))
                continue;
            open = std::make_unique<KtTblHatchPattern>();
            open->setName(name);
            open->setACADHatch(acadFlag);
            open->setDescription(description);
            continue;
        }
        if (!open)
            continue;
        const std::vector<std::string> fields = Fields(line, 0);
        if (fields.empty() || fields[0].empty())
            continue;
        auto family = std::make_unique<KtHatchLine>();
        // A short line is accepted: the numbers it lacks read as 0.
        auto value = [&](size_t k) { return k < fields.size() ? CAD_ParScalar(fields[k]) : 0.0; };
        family->setAngle(KtGeAngle(value(0) * kDegree));
        family->setOrigin({value(1), value(2)});
        family->setDelta({value(3), value(4)});
        // Fields 5 to 10 become segments 0 to 5. "45,0,0,0,.125,.25,-.125" gives a family at 45
        // degrees through the origin, delta (0, 0.125), with segments 0.25 and -0.125.
        for (size_t k = 5; k < fields.size() && k < size_t(5 + kLineDashes); ++k)
            family->setSegment(int(k - 5), CAD_ParScalar(fields[k]));
        open->AddHatchLine(family.release());
    }
    // No header follows the last pattern, so it is handed over here; nothing is left to stop if
    // the row is refused.
    close();
}

void CAD_TblReadHatchPatterns(const char* path, const char* fileName, KtTbl* table)
{
    if (!dynamic_cast<KtTbl_HATCH*>(table))
        return;
    std::string stem = fileName ? fileName : "";
    // Only the last extension goes: "my.set.pat" becomes "my.set".
    if (const size_t dot = stem.rfind('.'); dot != std::string::npos)
        stem.erase(dot);
    const bool inch = KtNumberSetting(kMeasurementSystem) != 0;
    int acadFlag = 0;
    // Of the two Acad files just one is read, by the measurement setting: Acad for inch, AcadISO
    // otherwise. The flag is set before the file is read, so it records the choice even if the
    // file yields no rows. Other files leave it alone and pass acadFlag 0.
    if (SameText(stem, "Acad")) {
        if (!inch)
            return;
        g_hatchIsoFlag = 0;
        acadFlag = 1;
    } else if (SameText(stem, "AcadISO")) {
        if (inch)
            return;
        g_hatchIsoFlag = 1;
        acadFlag = 1;
    }
    KtTblReadHatchPatternsText(ReadFileText(path), fileName, acadFlag, table);
}

int CAD_HatchIsoFlag()
{
    return g_hatchIsoFlag;
}

// ---- The hatch table's start-up rows -------------------------------------------------

namespace {

struct HatchRow {
    const char* name;
    const char* parse;
};

// Rows 1 to 15 (texts 4501 and 4521 up): drawn by the renderer's own
// families, so they hold nothing.
const HatchRow kBuiltInHatches[] = {
    {"Iron", "iron"}, {"Steel", "ste*el"}, {"Brass", "bra*ss"}, {"Plastic", "pla*stic"},
    {"Firebrick", "fire*brick"}, {"Glass", "glass"}, {"Insulation", "ins*ulation"},
    {"Aluminum", "alum*inum"}, {"Clay", "clay"}, {"Diamond", "dia*mond"}, {"Grate", "grat*e"},
    {"Square Grid", "square*grid|squ*are grid"}, {"Triangle", "tri*angle"}, {"Dashed", "dash*ed"},
    {"Dotted", "dot*ted"},
};

// An unbroken family, as no segments are set, with lines one unit apart. The angle is in radians,
// not degrees as in the files. The caller takes ownership.
KtHatchLine* Continuous(double angle)
{
    auto* line = new KtHatchLine;
    line->setAngle(KtGeAngle(angle));
    line->setOrigin({0, 0});
    line->setDelta({0, 1});
    return line;
}

// A row owning a cross-hatch pattern whose families are added after the row
// is; false (the pattern gone) when the table refuses it.
bool AddCrossHatch(KtTbl_HATCH& table, const char* name, const char* parse, const char* description,
    std::initializer_list<double> angles)
{
    auto* pattern = new KtTblHatchPattern;
    pattern->setName(name);
    pattern->setDescription(description);
    auto* row = new KtRow(name, parse, nullptr, 0, 0, nullptr);
    // The pattern is not attached to the row until the table has accepted it, so on refusal the
    // two are deleted separately.
    if (table.AddRow(row) == Hv::kidNotInTable) {
        delete row;
        delete pattern;
        return false;
    }
    row->SetObjectPtr(pattern);
    for (double angle : angles)
        pattern->AddHatchLine(Continuous(angle));
    return true;
}

} // namespace

// Answers 1, or 0 for another kind of table or at the first refused built-in row; rows added
// before that stay. The order of the calls fixes the row numbers, with the two cross-hatches
// following the built-in list.
int CAD_TblInitHatches(KtTbl* table)
{
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(table);
    if (!hatches)
        return 0;
    for (const HatchRow& r : kBuiltInHatches) {
        auto* row = new KtRow(r.name, r.parse);
        if (hatches->AddRow(row) == Hv::kidNotInTable) {
            delete row;
            return 0;
        }
    }
    if (!AddCrossHatch(*hatches, "CrossHatch", "crosshatch", "Standard crosshatch", {0.0}))
        return 0;
    // The second family is turned by a right angle, which makes the grid.
    if (!AddCrossHatch(*hatches, "DblCrossHatch", "dblcrosshatch", "Standard crosshatch (doubled)",
            {0.0, KtGeAngle::kDirectionHalfPi}))
        return 0;
    hatches->UpdateSortOrder(hatches->GetCount());
    KtTblReadHatchFiles(hatches);
    return 1;
}

void KtTblReadHatchFiles(KtTbl* table)
{
    auto* hatches = dynamic_cast<KtTbl_HATCH*>(table);
    if (!hatches)
        return;
    // Taken before both loops, so a row from either kind of file triggers the new sort order.
    const int before = hatches->GetCount();
    for (const KtTblPatternFile& file : KtTblPropertyFiles(".PAT"))
        CAD_TblReadHatchPatterns(file.path.c_str(), file.name.c_str(), hatches);
    // Taken between the two loops: UpdateSortOrder below receives a count that includes the
    // pattern rows but not the bitmap rows.
    const int count = hatches->GetCount();
    for (const KtTblPatternFile& file : KtTblPropertyFiles(".BMP")) {
        // Pattern files are read first, so a bitmap whose name is already in the table is passed
        // over.
        if (hatches->ParseName(file.name.c_str(), nullptr))
            continue;
        auto* pattern = new KtTblHatchPattern;
        pattern->setName(file.name);
        pattern->setACADHatch(0);
        pattern->setDescription(file.path);
        pattern->setBitmap(file.path);
        pattern->setFileName(file.name);
        hatches->AddUserRow(file.name, pattern);
    }
    // A folder read again adds nothing and keeps the order it made.
    if (hatches->GetCount() != before)
        hatches->UpdateSortOrder(count);
}
