/*
 * Reads and writes a 3D project, an archive holding one scene text with its pictures, models and
 * terrain grid. Extract unpacks it into a private temporary folder; the Read methods then take
 * their sections from rows that SceneRows loads once and keeps until the next Extract. The rows
 * are views into the text held by the object, so the two are replaced together. Write goes the
 * other way: it puts pictures and scene text into the same folder, packs them, and removes its
 * temporary files only after the archive is in place. Records are read mostly by position, so
 * reader and writer have to keep the same row order.
 */
#include "viewer3d/projectfile/C3DProjectFile.h"

#include "platform/PfAtomicFile.h"
#include "platform/PfStringTable.h"
#include "platform/PfUi.h"
#include "resources/solidor/SolidorStringIds.h"
#include "util/sql/CRegistry.h"
#include "viewer3d/projectfile/C3DZip.h"
#include "viewer3d/projectfile/CHvUIBmp_ex.h"
#include "viewer3d/projectfile/CDbLandscape_ex.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

extern const PfModule g_solidorModule;

namespace {

namespace fs = std::filesystem;

// An id without a text gives an empty string, so callers can append to the result without a test.
std::string LoadText(unsigned id)
{
    const char* text = g_solidorModule.Find(id);
    return text ? text : "";
}

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool Holds(std::string_view row, const char* needle)
{
    return row.find(needle) != std::string_view::npos;
}

// Write puts a row of one blank between records, and an empty row counts the same. A row of two
// blanks is not a separator.
bool IsSeparator(std::string_view row)
{
    return row.empty() || row == " ";
}

// The text between the first and the second double quote.
std::string Quoted(std::string_view row)
{
    // With no quote the result is empty; with an opening quote alone it is the rest of the row.
    // Path = "a.png" gives a.png.
    const std::size_t open = row.find('"');
    if (open == std::string_view::npos)
        return {};
    const std::size_t close = row.find('"', open + 1);
    return std::string(row.substr(open + 1, close == std::string_view::npos ? std::string_view::npos : close - open - 1));
}

// The integer between the first "=" and the next one (or the end), read by
// its leading digits after blanks; beyond int it stops at the nearest bound.
int IntValue(std::string_view row)
{
    // A row without "=", and so also the empty view ReadObjects uses past its end, reads as 0.
    // "Width = 12.7" gives 12, because the digits stop at the point.
    const std::size_t eq = row.find('=');
    if (eq == std::string_view::npos)
        return 0;
    std::size_t i = eq + 1;
    while (i < row.size() && (row[i] == ' ' || row[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < row.size() && (row[i] == '-' || row[i] == '+')) {
        negative = row[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < row.size() && row[i] >= '0' && row[i] <= '9'; ++i) {
        value = value * 10 + (row[i] - '0');
        // Capping after each digit keeps the next multiplication far inside long long, however
        // many digits follow. The cap is one above INT_MAX so that -2147483648 still comes out
        // exactly; the same digits without the sign are clamped to 2147483647 below.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// Everything after the first "=", without the blanks that follow it.
std::string TextValue(std::string_view row)
{
    // Only the first "=" splits the row, so a later one stays in the value. A row with nothing but
    // blanks after it gives an empty text.
    const std::size_t eq = row.find('=');
    if (eq == std::string_view::npos)
        return {};
    const std::size_t start = row.find_first_not_of(' ', eq + 1);
    return start == std::string_view::npos ? std::string() : std::string(row.substr(start));
}

// The file name of a stored path, whichever separator it uses.
std::string BareName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Counts UTF-8 characters rather than bytes by passing over continuation bytes, whose top two bits
// are 10. An accented letter stored in two bytes counts once.
std::size_t CharacterCount(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(),
        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// A text of the scene stays on its line: line breaks become blanks, and the
// double quote (which the format cannot escape) becomes "'".
std::string LineText(std::string text)
{
    for (char& c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
        else if (c == '"')
            c = '\'';
    }
    return text;
}

// A "[" inside the imported sections would end them early when read.
std::string ImportedText(std::string text)
{
    std::replace(text.begin(), text.end(), '[', '(');
    return text;
}

// An entry name that opens again: no comma (the header check of the table
// reader), no quote (Path), no folder or drive separators (the extractor).
std::string EntryName(std::string name)
{
    for (char& c : name) {
        if (c == ',' || c == '"' || c == '\\' || c == '/' || c == ':' || c == '\r' || c == '\n')
            c = '_';
    }
    return name;
}

// True only for a direct child of the folder, compared as text without resolving links or "..".
// With folder /tmp/a, /tmp/a/b.png is inside, while /tmp/ab/c.png and /tmp/a/x/b.png are not. The
// size test comes first so that the index of the slash is valid.
bool IsInside(const std::string& path, const std::string& folder)
{
    return !folder.empty() && path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0
        && path[folder.size()] == '/' && path.find('/', folder.size() + 1) == std::string::npos;
}

// The bytes are joined by shifts, lowest first, so the result does not depend on the machine's
// byte order. The bits are then copied because reading them through a float pointer would break
// the aliasing rules.
float LittleFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8
        | static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

C3DProjectFile::C3DProjectFile()
    : CParseFile()
{
}

// The named files go first, while m_tempFolder is still there to check them against; then the
// folder goes with whatever else it holds.
C3DProjectFile::~C3DProjectFile()
{
    DeleteTempFiles();
    if (!m_tempFolder.empty()) {
        // remove_all does not follow links: only the folder's own entries go.
        std::error_code ec;
        fs::remove_all(m_tempFolder, ec);
    }
}

// Made on first use and kept for the object's life. When it cannot be made the result stays empty,
// and the next call tries again, so callers that need the folder test for empty.
const std::string& C3DProjectFile::TempFolder()
{
    if (m_tempFolder.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X in place, which is why the pattern is a writable string. A
        // TMPDIR that is set but empty counts as not set.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/verdigo-3d-XXXXXX";
        // mkdtemp makes the folder with mode 0700.
        if (::mkdtemp(pattern.data()))
            m_tempFolder = pattern;
    }
    return m_tempFolder;
}

void C3DProjectFile::ShowMessage(const std::string& text) const
{
    PfMessageRequest request;
    request.text = text;
    request.kind = PfMessageKind::Warning;
    PfGetUi().MessageBox(request);
}

// Accepts a path with .vd3 anywhere in it, in either case; another path returns false silently and
// leaves the loaded project as it was. Later failures are shown to the user. ProjectPath changes
// only on success.
bool C3DProjectFile::Extract(const char* path)
{
    if (!path || Lower(path).find(".vd3") == std::string::npos)
        return false;
    // Forgetting the loaded state before anything can fail makes SceneRows read again, so rows of
    // the previous project are not returned for this one.
    m_sceneLoaded = false;
    m_rows.clear();
    SceneTextPath.clear();
    const std::string refused = LoadText(kIdsErrorOpening3DProject);
    const std::string& folder = TempFolder();
    if (folder.empty()) {
        ShowMessage(refused + "no private temporary folder can be made");
        return false;
    }
    // What an earlier extraction left goes first: the folder holds one project.
    std::error_code ec;
    // A leftover scene text or terrain grid could otherwise be taken for part of the new project.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);

    std::vector<std::string> names;
    std::string error;
    if (!C3DZipExtract(path, folder, names, error)) {
        ShowMessage(refused + error);
        return false;
    }
    std::vector<std::string> scenes;
    std::copy_if(names.begin(), names.end(), std::back_inserter(scenes),
        [](const std::string& name) { return Lower(name).find(".vew") != std::string::npos; });
    // Exactly one scene text is required, since there is no rule for choosing between two. On
    // refusal the files just unpacked are removed again by the names the extraction returned.
    if (scenes.size() != 1) {
        for (const auto& name : names)
            ::unlink((folder + "/" + name).c_str());
        ShowMessage(refused + (scenes.empty() ? "the archive holds no scene text" : "the archive holds two scene texts"));
        return false;
    }
    SceneTextPath = folder + "/" + scenes.front();
    ProjectPath = path;
    return true;
}

// A failed read is remembered as well as a good one, so later calls return null without trying the
// file again until Extract resets the state. The pointer refers to the member m_rows and its
// contents last only until the text is read anew.
const std::vector<std::string_view>* C3DProjectFile::SceneRows()
{
    if (!m_sceneLoaded) {
        m_sceneLoaded = true;
        // Without an extracted scene the path given is the folder itself. It is not a regular
        // file, so ReadSceneText fails and sets its usual error text.
        m_sceneOk = ReadSceneText(SceneTextPath.empty() ? TempFolder() + "/" : SceneTextPath);
    }
    return m_sceneOk ? &m_rows : nullptr;
}

bool C3DProjectFile::ReadSceneText(const std::string& path)
{
    // The rows are dropped before the text because they point into it.
    m_rows.clear();
    m_sceneText.clear();
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        SetErrorText(std::string(kError0007) + "\nDetails: " + path);
        return false;
    }
    // The text is held once and its rows are views into it; a text beyond
    // the bound (far beyond any scene's) is refused before it is read.
    const std::uintmax_t size = fs::file_size(path, ec);
    // The size is checked before the resize below, so an oversized file costs no memory. The shift
    // by 20 turns the byte limit into megabytes for the message.
    if (ec || size > kMaxSceneTextSize) {
        SetErrorText("The scene text " + BareName(path) + " is larger than " + std::to_string(kMaxSceneTextSize >> 20)
            + " MB.");
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    m_sceneText.resize(static_cast<std::size_t>(size));
    // A file that has become shorter since its size was taken makes the read fail, and the partly
    // filled text is dropped.
    if (!in || !in.read(m_sceneText.data(), static_cast<std::streamsize>(m_sceneText.size()))) {
        m_sceneText.clear();
        SetErrorText("ERROR 0007: The file could not be read.\nDetails: " + path);
        return false;
    }
    // The table reader's rules: line 1 against line 3, bounded lines. In
    // string mode column 0 holds every line after the first, up to its first
    // comma when the first line has several fields.
    std::vector<std::string_view> lines;
    std::size_t columns = 0;
    std::string error;
    // m_sceneText must not be changed after this call succeeds: the lines are views into its
    // storage.
    if (!CDelimitedDataFile::SplitLines(m_sceneText, ',', lines, columns, error)) {
        m_sceneText.clear();
        SetErrorText(error);
        return false;
    }
    // The first line is the table's header and holds no scene data; Write puts a row with one
    // blank there. After the erase, row 0 is the second line of the file.
    m_rows = std::move(lines);
    m_rows.erase(m_rows.begin());
    if (columns > 1)
        for (std::string_view& row : m_rows)
            row = row.substr(0, row.find(','));
    SetErrorText("");
    return true;
}

// Finds the first matching heading and reads the next three rows by position: quoted path, width,
// height. On false the three outputs are untouched. The names of the keys in those rows are not
// checked.
bool C3DProjectFile::ReadPictureSection(const char* name, bool plannerFallback, std::string& path, int& width, int& height)
{
    const std::vector<std::string_view>* rows = SceneRows();
    if (!rows)
        return false;
    // The bracket and blank belong to the search text: with them "BottomTexture" does not match
    // the heading "[ LeftBottomTexture ]".
    const std::string needle = std::string("[ ") + name;
    const std::size_t n = rows->size();
    std::size_t first = n;
    // The bound leaves room for the three rows after the heading. With 10 rows the last heading
    // accepted is at row 6, whose values are rows 7 to 9.
    for (std::size_t r = 0; r + 3 < n; ++r) {
        if (Holds((*rows)[r], needle.c_str())) {
            first = r + 1;
            break;
        }
    }
    if (first == n) {
        // Planner files open with the ground picture's lines.
        const bool anyHeading = std::any_of(rows->begin(), rows->end(),
            [](std::string_view row) { return Holds(row, "[ BottomTexture"); });
        // A ground heading that exists but lacks its three rows is a failure; only a text with no
        // such heading at all is read from row 0.
        if (!plannerFallback || anyHeading || n < 3)
            return false;
        first = 0;
    }
    // The folder part of the stored path is dropped, because the picture was unpacked into this
    // object's own folder. Whether the file exists is not checked here.
    path = TempFolder() + "/" + BareName(Quoted((*rows)[first]));
    width = IntValue((*rows)[first + 1]);
    height = IntValue((*rows)[first + 2]);
    return true;
}

// Besides answering the caller, a success fills the members that Write later takes the ground
// picture and its size from.
bool C3DProjectFile::ReadBottomTexture(std::string& path, int& width, int& height)
{
    if (!ReadPictureSection("BottomTexture", true, path, width, height))
        return false;
    BottomTexturePath = path;
    BottomWidth = width;
    BottomHeight = height;
    return true;
}

// Stores its result for Write just as the ground picture does, but a text without the heading
// simply has no back picture.
bool C3DProjectFile::ReadBackTexture(std::string& path, int& width, int& height)
{
    if (!ReadPictureSection("BackTexture", false, path, width, height))
        return false;
    BackTexturePath = path;
    BackWidth = width;
    BackHeight = height;
    return true;
}

// These eight readers hand their result to the caller alone. The matching path members, which
// Write uses as sources, are not set by them.
bool C3DProjectFile::ReadLeftBottomTexture(std::string& p, int& w, int& h) { return ReadPictureSection("LeftBottomTexture", false, p, w, h); }
bool C3DProjectFile::ReadLeftBackTexture(std::string& p, int& w, int& h) { return ReadPictureSection("LeftBackTexture", false, p, w, h); }
bool C3DProjectFile::ReadRightBottomTexture(std::string& p, int& w, int& h) { return ReadPictureSection("RightBottomTexture", false, p, w, h); }
bool C3DProjectFile::ReadRightBackTexture(std::string& p, int& w, int& h) { return ReadPictureSection("RightBackTexture", false, p, w, h); }
bool C3DProjectFile::ReadRearBottomTexture(std::string& p, int& w, int& h) { return ReadPictureSection("RearBottomTexture", false, p, w, h); }
bool C3DProjectFile::ReadRearBackTexture(std::string& p, int& w, int& h) { return ReadPictureSection("RearBackTexture", false, p, w, h); }
bool C3DProjectFile::ReadRearOnlyBottomTexture(std::string& p, int& w, int& h) { return ReadPictureSection("RearOnlyBottomTexture", false, p, w, h); }
bool C3DProjectFile::ReadRearOnlyBackTexture(std::string& p, int& w, int& h) { return ReadPictureSection("RearOnlyBackTexture", false, p, w, h); }

// Fills the fields by position, in the order in which Write puts them out. If the text ends early,
// the fields without a row keep the caller's values and the result is still true.
bool C3DProjectFile::ReadHouseModel(C3DHouseModelInfo& out)
{
    const std::vector<std::string_view>* rows = SceneRows();
    if (!rows)
        return false;
    const std::size_t n = rows->size();
    for (std::size_t r = 0; r + 1 < n; ++r) {
        if (!Holds((*rows)[r], "[ Imported House Model"))
            continue;
        int* fields[] = {&out.ModelType, &out.CenterX, &out.CenterY, &out.Rotation, &out.Scale, &out.Visible};
        for (std::size_t i = 0; i < std::size(fields) && r + 1 + i < n; ++i)
            *fields[i] = IntValue((*rows)[r + 1 + i]);
        return true;
    }
    return false;
}

// Appends the records of one section to the array and returns how many were added. A missing or
// unclosed section gives 0; a scene that cannot be read gives -1 after a message. What the array
// already holds is kept.
int C3DProjectFile::ReadObjects(C3DObjectInfoArray& objects, int section)
{
    const std::vector<std::string_view>* rowsPtr = SceneRows();
    if (!rowsPtr) {
        ShowMessage(LoadText(kIdsErrorOpening3DProject) + GetLastError());
        return -1;
    }
    const std::vector<std::string_view>& rows = *rowsPtr;
    // The section number indexes this list directly, so the order here is tied to the section
    // constants; the range check below guards the access.
    static const char* const kHeadings[] = {"[ Imported Sides", "[ Imported Objects", "[ ObjectTexture"};
    if (section < kSectionImportedSides || section > kSectionObjectTexture)
        return 0;
    const char* heading = kHeadings[section];
    const std::size_t n = rows.size();
    std::size_t heading_row = n;
    for (std::size_t r = 0; r + 3 < n; ++r) {
        if (Holds(rows[r], heading)) {
            heading_row = r;
            break;
        }
    }
    std::size_t start = 0;
    std::size_t end = n;
    if (heading_row == n) {
        // Only the ordinary objects may do without a heading: their records are then read from row
        // 0 to the end of the text.
        const bool anyHeading = std::any_of(rows.begin(), rows.end(), [&](std::string_view row) { return Holds(row, heading); });
        if (section != kSectionObjectTexture || anyHeading)
            return 0;
    } else {
        // Three rows are passed over: the heading, the ObjectCount row and a separator. The count
        // itself is not used; the Path rows are counted instead.
        start = heading_row + 3;
        if (section != kSectionObjectTexture) {
            end = n;
            // An imported section runs to the next row holding "[", and without one it yields
            // nothing. Write meets this by always putting the ObjectTexture heading after the
            // imported sections.
            for (std::size_t r = heading_row + 1; r < n; ++r) {
                if (Holds(rows[r], "[")) {
                    end = r;
                    break;
                }
            }
            if (end == n)
                return 0;
        }
    }
    // An upper limit for the loop, so that rows after the last record do not become objects. For
    // an imported section it also counts the Path rows of later sections, and there the end row is
    // what stops the loop.
    const std::size_t pathRows = static_cast<std::size_t>(std::count_if(rows.begin() + static_cast<std::ptrdiff_t>(std::min(start, n)), rows.end(),
        [](std::string_view row) { return Holds(row, "Path ="); }));

    // The catalogue completes the ordinary objects; without it they keep
    // what the file says (and the user hears of it once), so the next save
    // keeps every object.
    std::unique_ptr<CDbLandscape_ex> catalogue;
    if (section == kSectionObjectTexture) {
        std::string folder;
        GetDatabasePath(folder);
        const std::string file = folder + "Verdigo-Object.mdb";
        catalogue = C3DOpenCatalogue(file);
        // A catalogue that opened with an error is treated like none at all. From here on the null
        // pointer is the sign to leave the records as the file has them.
        if (!catalogue || !catalogue->IsOpen() || !catalogue->GetError().empty()) {
            catalogue.reset();
            if (!m_catalogueMessageShown) {
                m_catalogueMessageShown = true;
                std::string text = LoadText(kIdsUnableToOpenDatabase);
                const std::size_t at = text.find("%s");
                if (at != std::string::npos)
                    text.replace(at, 2, file);
                ShowMessage(text);
            }
        }
    }
    const std::string text5070 = LoadText(kIdsObjectNotFoundUsingIdMatch);
    // A record cut off by the section's end reads its missing rows as empty, and so as 0, instead
    // of taking rows of the next section.
    const auto row = [&](std::size_t i) { return i < end ? rows[i] : std::string_view(); };

    int appended = 0;
    std::size_t p = start;
    while (p < end && static_cast<std::size_t>(appended) < pathRows) {
        C3DObjectInfo info;
        if (Holds(rows[p], "Path =")) {
            info.Path = Quoted(rows[p]);
            ++p;
            if (p >= end)
                break;
        }
        if (rows[p].empty()) {
            p += 2;
            continue;
        }
        info.CenterX = IntValue(row(p));
        info.CenterY = IntValue(row(p + 1));
        info.Width = IntValue(row(p + 2));
        info.Height = IntValue(row(p + 3));
        p += 4;
        // The description row is optional. When it is absent the position does not move, and the
        // same row is read as the ObjectID.
        if (Holds(row(p), "Description =")) {
            info.Description = Quoted(row(p));
            ++p;
        }
        info.ObjectID = IntValue(row(p));
        info.PictureIndex = IntValue(row(p + 1));
        info.StereoType = IntValue(row(p + 2));
        p += 3;
        // The counter numbers the rows of a full record, with Path as 1 and StereoType as 9. A
        // separator ends the record at once, so a short record keeps the defaults for the rest,
        // such as Visible = 1; the position is then already on the next record.
        for (int line = 10; p < end; ++line) {
            const std::string_view text = rows[p++];
            if (IsSeparator(text))
                break;
            switch (line) {
            case 10: info.RenderType = IntValue(text); break;
            case 11: info.Depth = IntValue(text); break;
            case 12: info.ZHeight = IntValue(text); break;
            case 13: info.Visible = IntValue(text); break;
            // One row serves three purposes, depending on what WriteObject chose for the render
            // type, so here the key decides. Only the copy used for the comparison is in lower
            // case; the value comes from the row as stored.
            case 14: {
                const std::string key = Lower(std::string(text));
                if (Holds(key, "rotation"))
                    info.Rotation = IntValue(text);
                else if (Holds(key, "curvedwallmatrix"))
                    info.CurvedWallMatrix = TextValue(text);
                else if (Holds(key, "groundplanematrix"))
                    info.GroundPlaneMatrix = TextValue(text);
                break;
            }
            case 15: info.SceneObjectType = IntValue(text); break;
            case 16:
                if (Holds(Lower(std::string(text)), "resourcename"))
                    info.ResourceName = TextValue(text);
                break;
            default: break; // rows beyond the record's lines are ignored
            }
        }
        // Write stores an image plane's picture by its entry name alone, and the file is found
        // again in the folder it was unpacked to.
        if (section == kSectionImportedSides)
            info.Path = TempFolder() + "/" + BareName(info.Path);
        if (catalogue) {
            // A picture the catalogue does not know (an object of the user's
            // own, a catalogue without it) keeps the path the record names:
            // an empty one would show the object blank and save it so.
            const std::string named = info.Path;
            info.CategoryID = catalogue->SubCategoryData(info.ObjectID);
            if (info.ObjectID > 0) {
                // Indexes outside 1 to 6 fall back to the first picture; WriteObject applies the
                // same range when saving.
                if (info.PictureIndex < 1 || info.PictureIndex > 6)
                    info.PictureIndex = 1;
                info.Path = catalogue->ImageFilenameByIndex(info.ObjectID, info.PictureIndex);
            }
            if (!info.Path.empty() && info.ObjectID > 0) {
                const std::string name = catalogue->ObjectName(info.ObjectID);
                // The description is kept when the catalogue name begins with it: "Rose" stays for
                // "Rose Bush", and so does an empty one. "Oak" would be replaced by "Rose Bush"
                // followed by the notice text.
                if (name.compare(0, info.Description.size(), info.Description) != 0)
                    info.Description = name + text5070;
            } else if (CharacterCount(info.Description) > 1) {
                // Reached when there is no positive id or the id gave no picture; the lookup then
                // goes by description. Texts of fewer than two characters are not looked up.
                info.Path = catalogue->ImageFilenameByIndex(info.Description, info.PictureIndex);
            }
            if (info.Path.empty())
                info.Path = named;
        }
        objects.push_back(std::move(info));
        ++appended;
    }
    if (catalogue)
        catalogue->Close();
    return appended;
}

// The buffer has to hold kTerrainPointsSize bytes and is written only once every check has passed,
// so a false result leaves the caller's grid as it was. The file can be read once: it is removed
// as soon as any bytes came out, even if they are then refused.
bool C3DProjectFile::ReadTerrainPoints(void* buffer)
{
    const std::string& folder = TempFolder();
    if (folder.empty() || !buffer)
        return false;
    const std::string path = folder + "/" + kTerrainPointsName;
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, so the
    // grid is read only from an entry of the folder itself.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    // One byte more than the grid shows a file that is too long.
    std::vector<std::uint8_t> bytes(kTerrainPointsSize + 1);
    std::size_t got = 0;
    // read may return fewer bytes than asked for, hence the loop. It ends at the end of the file,
    // on an error, or when the extra byte shows the file is too long.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got == 0)
        return false;
    ::unlink(path.c_str());
    if (got != kTerrainPointsSize)
        return false;
    // The grid begins with its side as a four-byte integer, lowest byte first, and the rest is
    // floats. A side of 0 or less, or above kTerrainGridSide, is refused.
    const std::int32_t side = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8
        | static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24);
    if (side < 1 || side > static_cast<std::int32_t>(kTerrainGridSide))
        return false;
    // A single infinite or NaN value refuses the whole grid. The decoded floats serve only this
    // test; the copy below passes the bytes on unchanged.
    for (std::size_t at = 4; at < kTerrainPointsSize; at += 4) {
        if (!std::isfinite(LittleFloat(bytes.data() + at)))
            return false;
    }
    std::memcpy(buffer, bytes.data(), kTerrainPointsSize);
    return true;
}

// Leaves the grid in the temporary folder, where Write picks it up. It has to run before each save
// that should carry terrain, because a successful Write removes the file. The buffer must supply
// kTerrainPointsSize bytes.
bool C3DProjectFile::WriteTerrainPoints(const void* buffer)
{
    const std::string& folder = TempFolder();
    if (folder.empty() || !buffer)
        return false;
    PfAtomicFile file(folder + "/" + kTerrainPointsName, 0600);
    if (!file.Write(buffer, kTerrainPointsSize) || !file.Commit()) {
        SetErrorText(file.ErrorText());
        return false;
    }
    return true;
}

// Puts out the fifteen rows that ReadObjects takes by position; a row added, removed or moved here
// has to be matched there. The separator is left to the caller, who may first add a ResourceName
// row as the sixteenth.
void C3DProjectFile::WriteObject(C3DObjectInfo info, CParseFile& table)
{
    // Each scene row becomes a column name of the table, and saving with a line break as delimiter
    // turns the columns into lines.
    const auto add = [&table](const std::string& line) { table.AddColumn(line, "", 0); };
    const auto number = [&add](const char* key, int value) { add(std::string(key) + " = " + std::to_string(value)); };
    const std::string path = info.Path.empty() ? TempFolder() + "/inf.png" : info.Path;
    add("Path = \"" + LineText(path) + "\"");
    number("CenterX", info.CenterX);
    number("CenterY", info.CenterY);
    number("Width", info.Width);
    number("Height", info.Height);
    add("Description = \"" + LineText(info.Description) + "\"");
    number("ObjectID", info.ObjectID);
    number("PictureIndex", info.PictureIndex >= 1 && info.PictureIndex <= 6 ? info.PictureIndex : 1);
    number("StereoType", info.StereoType);
    number("RenderType", info.RenderType);
    number("Depth", info.Depth);
    number("ZHeight", info.ZHeight);
    number("Visible", info.Visible);
    // Exactly one of the three rows is written, so SceneObjectType stays in fifteenth place. A
    // render type that calls for a matrix but has an empty one gets the Rotation row.
    if ((info.RenderType == 3 || info.RenderType == 5) && !info.CurvedWallMatrix.empty())
        add("CurvedWallMatrix = " + LineText(info.CurvedWallMatrix));
    else if (info.RenderType == 4 && !info.GroundPlaneMatrix.empty())
        add("GroundPlaneMatrix = " + LineText(info.GroundPlaneMatrix));
    else
        number("Rotation", info.Rotation);
    number("SceneObjectType", info.SceneObjectType);
}

// Works in stages: pictures into the temporary folder, scene rows into a table, a check of the
// rows, then the archive. The target path is not opened until the scene text has been saved, so
// earlier failures do not reach it. Each failure sets the error text and returns false.
bool C3DProjectFile::Write(const char* path, C3DObjectInfoArray& objects)
{
    const auto fail = [this](const std::string& error) {
        SetErrorText(error);
        return false;
    };
    if (!path || !*path)
        return fail("no project file named");
    const std::string folder = TempFolder();
    if (folder.empty())
        return fail("no private temporary folder can be made");

    // The project's file name gives the names of its entries: /a/My,Yard.vd3 becomes My_Yard.vew
    // and My_Yard_Bottom.png.
    const std::string base = EntryName(fs::path(path).stem().string());
    const std::string sceneName = base + ".vew";
    const std::string groundName = base + "_Bottom.png";
    const std::string scene = folder + "/" + sceneName;
    const std::string ground = folder + "/" + groundName;
    std::string backName;
    const std::string grid = folder + "/" + kTerrainPointsName;
    std::vector<std::string> made; // temporary files removed after packing
    std::vector<std::pair<std::string, std::string>> pack;
    std::string error;

    // A failed save removes only its scene text: the pictures (which may be
    // the very sources of this save) and the grid stay, so that the save can
    // be tried again with nothing lost.
    const auto cleanUp = [&] { ::unlink(scene.c_str()); };

    CHvUIBmp_ex image;
    // A ground picture that cannot be loaded does not stop the save, but one that cannot be
    // written does. The section below names the picture in either case.
    if (BottomTexturePath.size() > 4 && image.Load(BottomTexturePath)) {
        if (!image.SaveAsPng(ground, error)) {
            cleanUp();
            return fail(error);
        }
    }
    made.push_back(ground);
    if (BackTexturePath.size() > 3) {
        backName = base + "_Back.png";
        if (image.Load(BackTexturePath) && !image.SaveAsPng(folder + "/" + backName, error)) {
            cleanUp();
            return fail(error);
        }
        made.push_back(folder + "/" + backName);
    }

    CParseFile table;
    const auto add = [&table](const std::string& line) { table.AddColumn(line, "", 0); };
    const auto number = [&add](const char* key, int value) { add(std::string(key) + " = " + std::to_string(value)); };
    // The reader drops the first line as the table's header, so a blank row goes there; a heading
    // in its place would be lost.
    add(" ");
    add("[ BottomTexture ]");
    add("Path = \"" + groundName + "\"");
    number("Width", BottomWidth);
    number("Height", BottomHeight);
    add(" ");
    // The back section needs both sizes as well as a name, whereas the ground section is written
    // without conditions.
    if (BackWidth != 0 && BackHeight != 0 && backName.size() > 4) {
        add("[ BackTexture ]");
        add("Path = \"" + backName + "\"");
        number("Width", BackWidth);
        number("Height", BackHeight);
        add(" ");
    }

    // Holds a reference to a path member, so an entry is valid only while this object lives; the
    // list does not outlast the call.
    struct Backdrop {
        const std::string& source;
        const char* stem;
        bool bottom;
    };
    const std::array<Backdrop, 8> backdrops = {{
        {LeftBottomTexturePath, "LeftBottom", true}, {LeftBackTexturePath, "LeftBack", false},
        {RightBottomTexturePath, "RightBottom", true}, {RightBackTexturePath, "RightBack", false},
        {RearBottomTexturePath, "RearBottom", true}, {RearBackTexturePath, "RearBack", false},
        {RearOnlyBottomTexturePath, "RearOnlyBottom", true}, {RearOnlyBackTexturePath, "RearOnlyBack", false},
    }};
    std::vector<std::pair<std::string, std::string>> backdropFiles;
    for (const Backdrop& backdrop : backdrops) {
        // A backdrop without a loadable picture gets neither a section nor a file, and the others
        // go on.
        if (backdrop.source.empty() || !image.Load(backdrop.source))
            continue;
        // The source is normally the stored file of the previous save: its
        // stem is not added a second time.
        const std::string sourceName = EntryName(fs::path(backdrop.source).stem().string());
        const std::string suffix = std::string("_") + backdrop.stem;
        // For the LeftBottom backdrop, Yard.png is stored as Yard_LeftBottom.png, and
        // Yard_LeftBottom.png keeps its name. Without the test each save would make the name
        // longer.
        const bool hasStem = sourceName.size() >= suffix.size()
            && sourceName.compare(sourceName.size() - suffix.size(), suffix.size(), suffix) == 0;
        const std::string stored = (hasStem ? sourceName : sourceName + suffix) + ".png";
        const std::string storedPath = folder + "/" + stored;
        if (!image.SaveAsPng(storedPath, error)) {
            cleanUp();
            return fail(error);
        }
        made.push_back(storedPath);
        backdropFiles.emplace_back(storedPath, stored);
        add(std::string("[ ") + backdrop.stem + "Texture ]");
        add("Path = \"" + stored + "\"");
        number("Width", image.Width());
        // Bottom pictures are recorded at twice their pixel height: an image 600 high gives Height
        // = 1200, while a back picture of that size gives 600.
        number("Height", backdrop.bottom ? image.Height() * 2 : image.Height());
        add(" ");
    }

    // The files that travel with records, each under its entry name. A
    // picture's entry name is what the scene text names (an image plane is
    // found again by it), so it is made safe once and used for both; two
    // pictures whose safe names meet get names of their own.
    std::vector<std::pair<std::string, std::string>> importFiles;
    // Names already spoken for in the archive, collected before any image plane is named, so that
    // a plane's picture gives way to them.
    std::set<std::string> taken = {sceneName, groundName, backName, kTerrainPointsName};
    for (const auto& [file, name] : backdropFiles)
        taken.insert(name);
    if (HasHouseModel)
        for (const std::string* house : {&HouseFrontPath, &HouseBackPath, &HouseLeftPath, &HouseRightPath})
            taken.insert(EntryName(BareName(*house)));
    std::map<std::string, std::string> entryOf;
    // Returns the entry name of a file and queues the file for packing the first time it is seen,
    // so records that share a picture share one entry. A second file wanting wall.png gets
    // wall-1.png and a third wall-2.png; the number is added to the first name each time, so
    // numbers do not pile up.
    const auto entryFor = [&](const std::string& file, std::string name) {
        if (const auto found = entryOf.find(file); found != entryOf.end())
            return found->second;
        const fs::path plain(name);
        for (int n = 1; !taken.insert(name).second; ++n)
            name = plain.stem().string() + "-" + std::to_string(n) + plain.extension().string();
        entryOf.emplace(file, name);
        importFiles.emplace_back(file, name);
        return name;
    };
    // Returns copies in the array's order, so the changes made for storing do not reach the
    // caller's objects.
    const auto ofType = [&objects](C3DSceneObjectType type) {
        std::vector<C3DObjectInfo> found;
        for (const auto& info : objects) {
            if (info.SceneObjectType == static_cast<int>(type))
                found.push_back(info);
        }
        return found;
    };
    const auto importedRecord = [](C3DObjectInfo info) {
        info.Path = ImportedText(info.Path);
        info.Description = ImportedText(info.Description);
        info.CurvedWallMatrix = ImportedText(info.CurvedWallMatrix);
        info.GroundPlaneMatrix = ImportedText(info.GroundPlaneMatrix);
        return info;
    };
    // Models come before the image planes because their zips cannot be renamed: their names are
    // reserved first, and a plane's picture with the same name is numbered instead.
    const std::vector<C3DObjectInfo> models = ofType(C3DSceneObjectType::ImportedModel);
    if (!models.empty()) {
        add("[ Imported Objects ]");
        number("ObjectCount", static_cast<int>(models.size()));
        add(" ");
        for (const auto& info : models) {
            WriteObject(importedRecord(info), table);
            add("ResourceName = " + LineText(ImportedText(info.ResourceName)));
            add(" ");
            // The scene finds the zip by the model's resource name: it keeps its name.
            if (!info.ImportFile.empty()) {
                const std::string name = EntryName(BareName(info.ImportFile));
                taken.insert(name);
                // Several records may use the same zip; emplace succeeds only for the first, so
                // the file is queued once.
                if (entryOf.emplace(info.ImportFile, name).second)
                    importFiles.emplace_back(info.ImportFile, name);
            }
        }
    }
    const std::vector<C3DObjectInfo> planes = ofType(C3DSceneObjectType::ImagePlane);
    if (!planes.empty()) {
        add("[ Imported Sides ]");
        number("ObjectCount", static_cast<int>(planes.size()));
        add(" ");
        for (C3DObjectInfo info : planes) {
            const std::string name = ImportedText(EntryName(BareName(info.ImportFile.empty() ? info.Path : info.ImportFile)));
            // With an import file the record names the entry that is packed. Without one, only the
            // bare name is written and no file is added for it.
            info.Path = info.ImportFile.empty() ? name : entryFor(info.ImportFile, name);
            WriteObject(importedRecord(info), table);
            add(" ");
        }
    }
    if (HasHouseModel) {
        add("[ Imported House Model ]");
        number("ModelType", HouseModelType);
        number("CenterX", HouseCenterX);
        number("CenterY", HouseCenterY);
        number("Rotation", HouseRotation);
        number("Scale", HouseScale);
        number("Visible", HouseVisible);
        add(" ");
    }
    // This section has to come last: its heading is what ends an imported section for ReadObjects.
    add("[ ObjectTexture ]");
    number("ObjectCount", static_cast<int>(objects.size()));
    add(" ");
    for (const auto& info : objects) {
        // Models and image planes were written above, and a house shell is described by its own
        // section. Any other type value is written here as an ordinary object.
        if (info.SceneObjectType >= 1 && info.SceneObjectType <= 3)
            continue;
        WriteObject(info, table);
        add(" ");
    }
    // A line the reader refuses would make the whole project unreadable.
    for (int v = 0; v < table.GetNumberOfVariables(); ++v) {
        std::string line;
        table.GetVariableName(v, line);
        // The check runs over the finished table before anything is saved, using the reader's own
        // limit, and the message quotes the first 40 bytes of the row.
        if (line.size() > CDelimitedDataFile::kMaxLineLength) {
            cleanUp();
            return fail("a line of the scene is longer than the program reads (" + line.substr(0, 40) + "...)");
        }
    }
    made.push_back(scene);
    if (!table.Save(scene, "\n")) {
        cleanUp();
        return fail(table.GetLastError());
    }

    std::set<std::string> names;
    const auto pack_file = [&](const std::string& file, const std::string& name) {
        std::error_code ec;
        // The name is claimed last, after the file is known to exist, so a missing file does not
        // block a later one of the same name. The first file to claim a name keeps it, and the
        // scene text comes first.
        if (name.empty() || !fs::is_regular_file(file, ec) || !names.insert(name).second)
            return; // a missing file is left out; a second one of the same name would refuse the archive
        pack.emplace_back(file, name);
    };
    pack_file(scene, sceneName);
    pack_file(ground, groundName);
    if (!backName.empty())
        pack_file(folder + "/" + backName, backName);
    pack_file(grid, kTerrainPointsName);
    for (const auto& [file, name] : backdropFiles)
        pack_file(file, name);
    if (HasHouseModel) {
        for (const std::string* house : {&HouseFrontPath, &HouseBackPath, &HouseLeftPath, &HouseRightPath})
            pack_file(*house, EntryName(BareName(*house)));
    }
    for (const auto& [file, name] : importFiles)
        pack_file(file, name);

    PfAtomicFile out(path);
    bool ok = out.IsOpen();
    if (!ok)
        error = out.ErrorText();
    // Each step runs only if the one before succeeded, so the error reported is that of the first
    // failure. The archive is built under a temporary path and takes the project's name only at
    // Commit; otherwise it is abandoned.
    if (ok && !C3DZipCreate(out.TempPath(), pack, error))
        ok = false;
    if (ok && !out.Commit()) {
        error = out.ErrorText();
        ok = false;
    }
    if (!ok)
        out.Abandon();
    if (!ok) {
        cleanUp();
        return fail(error);
    }
    // Reached only after Commit: from here the archive holds the content and the working files can
    // go.
    for (const auto& file : made)
        ::unlink(file.c_str());
    ::unlink(grid.c_str());
    return true;
}

// The destructor runs this before it removes the folder. The paths themselves are not cleared.
void C3DProjectFile::DeleteTempFiles()
{
    // Only what was extracted into the private folder: a picture path the
    // document set to a file of the user's is never removed.
    for (const std::string* path : {&SceneTextPath, &BottomTexturePath, &BackTexturePath}) {
        std::error_code ec;
        // symlink_status looks at the entry itself, so a link is not taken for the regular file it
        // points to and is left alone here.
        if (path->size() > 4 && IsInside(*path, m_tempFolder) && fs::is_regular_file(fs::symlink_status(*path, ec)))
            fs::remove(*path, ec);
    }
}

// Ends the path with a slash so that callers can append a file name directly, as ReadObjects does.
// An empty path stays empty and does not turn into the root folder.
void C3DProjectFile::GetDatabasePath(std::string& out) const
{
    out = CRegistry().GetDatabasePath();
    if (!out.empty() && out.back() != '/')
        out += '/';
}
