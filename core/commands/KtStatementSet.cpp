/*
 * Turns a selection statement, typed as text or recorded as an entity list, into a byte stream,
 * and that stream into postfix code that decides whether an entity matches. ParseExpression writes
 * operators and tests into m_statement without judging their order; Compile copies the stream to
 * m_stream and lets YYParse, fed by _GetLexeme, fill m_opCodes and m_tests. TestEntity runs this
 * code on a small value stack and calls _DoTest for the tests. Some test records hold offsets into
 * m_stream, so the three buffers belong together until the next Compile. Format walks the stream
 * itself and needs no compiling.
 */
#include "core/commands/KtStatementSet.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/document/KtDwg.h"
#include "core/entities/CAD_Region.h"
#include "core/entities/KtDbEntity.h"
#include "core/entities/KtDbFields.h"
#include "core/entities/KtDbText.h"
#include "core/entities/KtFieldAnswers.h"
#include "core/settings/KtIni.h"
#include "core/settings/KtIniTable.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblLayer.h"
#include "core/tables/KtTblPen.h"
#include "core/tables/KtTblSort.h"
#include "core/util/CAD_Buf.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Mth.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Par.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtGrammar.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoly.h"
#include "resources/kt2/Kt2StringIds.h"
#include "resources/lexifile/LexifileStringIds.h"

namespace {

// Shared by all statement sets. Its pointers may be null, which PopString and PopNumber treat as a
// failed pop.
KtStatementMacroCalls g_macro;

// Table ids of the value kinds.
constexpr int kTableLayer = 2, kTableField = 3, kTableColor = 7, kTableStyle = 9, kTableFont = 12,
              kTablePen = 11, kTableWidth = 21, kTableTypes = 27, kTablePattern = 36;
// Lexer notes.
constexpr std::uint32_t kNoteAll = 0x01, kNoteDisjunction = 0x04, kNoteGeneral = 0x08, kNoteEntity = 0x10,
                        kNoteRegion = 0x20, kNoteLayer = 0x40;
// Texts of prompts, comparison values and table names.
constexpr std::size_t kMaxText = 255;
// A macro string used as a table value is cut to this length before its row is looked up.
constexpr std::size_t kMaxMacroText = 32;
constexpr std::size_t kAnswerBytes = 257;
// Numbers a region reads: a polygon of up to half as many points.
constexpr int kMaxRegionNumbers = 1024;
// Parser symbols on its stack.
constexpr int kSymExpr = 1, kSymAnd = 2, kSymOr = 3, kSymNot = 4, kSymOpen = 5;

// Copies the word in the machine's own byte order. ReadAt copies it back the same way, so writer
// and reader agree.
std::string Le32(std::uint32_t v)
{
    std::string out(4, '\0');
    std::memcpy(out.data(), &v, 4);
    return out;
}

void Append(std::string& out, const void* data, std::size_t length)
{
    out.append(static_cast<const char*>(data), length);
}

// Stores a text as one length byte and then its characters, without a closing zero. The length
// byte is why kMaxText is 255: a text of 300 characters is stored as 255 followed by its first 255
// characters.
void AppendText(std::string& out, const std::string& text)
{
    const std::size_t n = std::min(text.size(), kMaxText);
    out.push_back(static_cast<char>(n));
    out.append(text, 0, n);
}

// Copies length bytes from offset at, or returns false and leaves out untouched. The length is
// compared with what remains after at, since a sum at + length could wrap round. With 10 bytes, at
// 8 and length 4, only 2 remain and the read fails.
bool ReadAt(const std::vector<std::uint8_t>& s, std::size_t at, void* out, std::size_t length)
{
    if (at > s.size() || length > s.size() - at)
        return false;
    std::memcpy(out, s.data() + at, length);
    return true;
}

// Reads a word at an offset, giving 0 when it lies outside the buffer. Callers that must tell a
// stored 0 from a failed read use ReadAt instead.
std::uint32_t Word(const std::vector<std::uint8_t>& s, std::size_t at)
{
    std::uint32_t v = 0;
    ReadAt(s, at, &v, 4);
    return v;
}

// Takes =, == or a word for equality. Callers that ignore the result thereby make the sign
// optional, so "layer 3" is read like "layer = 3".
bool IsEquals(KtGrammar& g)
{
    if (g.IsCharacter(U'=')) {
        g.IsCharacter(U'=');
        return true;
    }
    return g.IsKeyword("eq*ual|is");
}

// The text a quoted string or word token holds, and the tokenizer advances.
bool TakeToken(KtGrammar& g, std::string& out)
{
    if (g.IsEOL())
        return false;
    out = g.Token();
    g.GetNextToken();
    return true;
}

// A prompt after %getstring and its kin: ( text ), the brackets optional.
bool TakePrompt(KtGrammar& g, std::string& out)
{
    const bool open = g.IsCharacter(U'(');
    out.clear();
    // An empty pair of brackets is a valid, empty prompt; otherwise a token must follow.
    if (!(open && g.IsCharacter(U')'))) {
        if (!TakeToken(g, out))
            return false;
        if (open)
            g.IsCharacter(U')');
    }
    // Cut here to what the single length byte of AppendText can count.
    if (out.size() > kMaxText)
        out.resize(kMaxText);
    return true;
}

bool PopString(KtMacro* macro, std::string& out)
{
    return macro && g_macro.popString && g_macro.popString(macro, &out);
}

// Besides a missing macro or call, an infinite or NaN value counts as a failure, so callers can
// compare and store the number without checking it again.
bool PopNumber(KtMacro* macro, double& out)
{
    return macro && g_macro.popNumber && g_macro.popNumber(macro, &out) && std::isfinite(out);
}

// Gives a word or phrase for Format. With useLiteral the fixed text is returned and the string
// library is not asked, so the result does not depend on the loaded language; the fixed text also
// stands in when the library's text is missing or empty.
std::string LibraryText(unsigned id, const char* literal, bool useLiteral)
{
    if (useLiteral)
        return literal;
    char text[256] = "";
    if (CAD_MsgLoadString(nullptr, id, text, sizeof text) != KT_STATUS_OK || !text[0])
        return literal;
    // The library's texts are formats: %% stands for one %.
    std::string out;
    for (const char* p = text; *p; ++p) {
        out.push_back(*p);
        if (p[0] == '%' && p[1] == '%')
            ++p;
    }
    return out;
}

// A text between quotes: single ones, or double ones when it holds a
// single quote and no double one.
std::string Quoted(const std::string& text)
{
    const char quote = text.find('\'') != std::string::npos && text.find('"') == std::string::npos ? '"' : '\'';
    return quote + text + quote;
}

// Formats a coordinate as a length. If the formatter fails, 17 significant digits are printed,
// enough for a double to be read back exactly.
std::string Length(double v)
{
    char text[64] = "";
    if (!CAD_FmtNumber(kTypeLength, 0, v, text, sizeof text))
        std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

} // namespace

// Returns the calls that were installed before, so that a caller can put them back later.
KtStatementMacroCalls KtStatementSetMacroCalls(KtStatementMacroCalls calls)
{
    KtStatementMacroCalls before = g_macro;
    g_macro = calls;
    return before;
}

// Compares without regard to case and skips leading blanks on both sides. A null or empty text or
// pattern matches nothing. A star accepts the rest of the text and ends the comparison, so "wall*"
// matches "Wall 12" and also "WALL".
bool CAD_StrWildMatch(const char* text, const char* pattern)
{
    if (!text || !pattern || !*text || !*pattern)
        return false;
    while (*text == ' ')
        ++text;
    while (*pattern == ' ')
        ++pattern;
    for (;; ++text, ++pattern) {
        // The cast to unsigned char is needed because tolower is undefined for the negative values
        // a plain char can have.
        const int p = std::tolower(static_cast<unsigned char>(*pattern));
        const int t = std::tolower(static_cast<unsigned char>(*text));
        if (!p)
            return !t;
        if (p == '*')
            return true;
        if (p == '?') {
            if (!t)
                return true; // also the end of the text
            continue;
        }
        if (p != t)
            return false;
    }
}

KtStatementSet::KtStatementSet(KtDwg* drawing, int walker, std::uint32_t status)
    : KtSet(drawing ? drawing->EntityHost() : nullptr, walker, status), m_dwg(drawing)
{
}

// Finds the table a value kind refers to. Callers may pass a whole code word, because the mask
// drops the source bits before the switch. The result is null without a drawing and for kinds that
// have no table, so callers must check it.
KtTbl* KtStatementSet::Table(std::uint32_t kind) const
{
    if (!m_dwg)
        return nullptr;
    switch (kind & 0xF0) {
    case kLayer: return m_dwg->GetTablePtr(kTableLayer);
    case kField: return m_dwg->GetTablePtr(kTableField);
    case kColor: return m_dwg->GetTablePtr(kTableColor);
    case kType: return m_dwg->GetTablePtr(kTableTypes);
    case kStyle: return m_dwg->GetTablePtr(kTableStyle);
    case kWidth: return m_dwg->GetTablePtr(kTableWidth);
    case kPattern: return m_dwg->GetTablePtr(kTablePattern);
    case kFont: return m_dwg->GetTablePtr(kTableFont);
    default: return nullptr;
    }
}

// Copies the whole statement stream from its start. The result is empty both when there is no
// statement and when reading fails.
std::vector<std::uint8_t> KtStatementSet::Statement() const
{
    std::vector<std::uint8_t> out;
    if (!m_statement)
        return out;
    const std::uint32_t size = CAD_BufGetSize(m_statement);
    const std::uint32_t position = CAD_BufGetPosition(m_statement);
    out.resize(size);
    if (CAD_BufSeek(m_statement, 0, 0) != KT_STATUS_OK || (size && CAD_BufRead(m_statement, out.data(), size) != KT_STATUS_OK))
        out.clear();
    // Puts the write position back where it was. Without this, a statement still being recorded
    // would continue at the wrong place after a Format or Compile.
    CAD_BufSeek(m_statement, static_cast<std::int32_t>(position), 0);
    return out;
}

// ---- Recording entity lists --------------------------------------------------------

KtStatus KtStatementSet::EntityList_Open()
{
    // Cleared first and set again only after both words are written, so a failed open leaves the
    // later add and close calls without effect.
    m_recording = false;
    const std::uint32_t code = kFromStream | kEntities, zero = 0;
    KtStatus s = AddData(&code, 4);
    if (s != KT_STATUS_OK)
        return s;
    // Must be taken after the code word and before the zero, since this is the offset
    // EntityList_Close overwrites.
    m_countPosition = CAD_BufGetPosition(m_statement);
    s = AddData(&zero, 4);
    if (s != KT_STATUS_OK)
        return s;
    m_recording = true;
    m_recordedCount = 0;
    return KT_STATUS_OK;
}

// Appends the entity's uid to the open list. Outside a recording, or with a null entity, it does
// nothing and still reports success, so callers need not ask whether a recording is running.
KtStatus KtStatementSet::EntityList_Add(KtDbEntity* entity)
{
    if (!m_recording || !entity)
        return KT_STATUS_OK;
    const std::uint32_t uid = entity->GetUID();
    const KtStatus s = AddData(&uid, 4);
    // Counted only once the uid is really in the stream, so that the count written at the end
    // agrees with the data.
    if (s == KT_STATUS_OK)
        ++m_recordedCount;
    return s;
}

KtStatus KtStatementSet::EntityList_Delete(KtDbEntity*)
{
    if (!m_recording || m_recordedCount == 0)
        return KT_STATUS_OK;
    --m_recordedCount;
    return CAD_BufSeek(m_statement, -4, 1);
}

// Ends the recording and writes the final count over the placeholder. A second call finds
// m_recording false and changes nothing.
KtStatus KtStatementSet::EntityList_Close()
{
    if (!m_recording)
        return KT_STATUS_OK;
    m_recording = false;
    const std::uint32_t count = static_cast<std::uint32_t>(m_recordedCount);
    return CAD_BufWriteAt(m_statement, m_countPosition, &count, 4);
}

// ---- Parsing a statement text ----------------------------------------------------------

bool KtStatementSet::ParseExpression(KtGrammar* grammar, KtMacro* macro)
{
    if (!grammar || !m_statement)
        return false;
    KtGrammar& g = *grammar;
    while (!g.IsEOL()) {
        if (g.IsCharacter(U'(')) {
            AddOpCode(kOpen);
        } else if (g.IsCharacter(U')')) {
            AddOpCode(kClose);
        } else if (g.IsCharacter(U'&')) {
            // Takes the second character of && if there is one; & and && mean the same, and so do
            // | and || below.
            g.IsCharacter(U'&');
            AddOpCode(kAnd);
        } else if (g.IsCharacter(U'|')) {
            g.IsCharacter(U'|');
            AddOpCode(kOr);
        } else if (g.IsKeyword("and")) {
            AddOpCode(kAnd);
        } else if (g.IsKeyword("or")) {
            AddOpCode(kOr);
        } else if (g.IsKeyword("but")) {
            // "but" has no code of its own in the stream: "all but layer = 3" is recorded as ALL,
            // AND, NOT and the layer test.
            AddOpCode(kAnd);
            AddOpCode(kNot);
        } else if (g.IsKeyword("not")) {
            AddOpCode(kNot);
        } else if (!ParseTest(g, macro)) {
            // An entity list may have been opened before the failure. Ending the recording here
            // keeps later EntityList_Add calls from adding to the broken statement.
            m_recording = false;
            g.BadCommand(kKt2IdsSelectionCriteria);
            return false;
        }
    }
    return true;
}

// Reads one test and records it, choosing the reader by the leading keyword. False means that no
// test starts here or that its value could not be read; ParseExpression reports either case as a
// bad command.
bool KtStatementSet::ParseTest(KtGrammar& g, KtMacro* macro)
{
    if (g.IsKeyword("all"))
        return AddTest(kAll, nullptr, 0) == KT_STATUS_OK;
    if (g.IsKeyword("ent*ity"))
        return ParseEntityList(g, macro);
    if (g.IsKeyword("part*ially")) {
        // The comma expression takes an optional "inside" and gives 1 whether or not it was there,
        // so "partially" alone means partially inside. The mode is then 0x20 | 1 = 0x21, while
        // "partially outside" gives 0x22.
        const std::uint32_t side = g.IsKeyword("out*side") ? 2 : (g.IsKeyword("in*side"), 1);
        return ParseRegion(g, macro, 0x20 | side);
    }
    if (g.IsKeyword("tot*ally")) {
        const std::uint32_t side = g.IsKeyword("out*side") ? 2 : (g.IsKeyword("in*side"), 1);
        return ParseRegion(g, macro, 0x10 | side);
    }
    if (g.IsKeyword("irr*egular") || g.IsKeyword("reg*ion"))
        return false; // a region needs its mode first
    // Without a leading word the region counts as totally inside (0x11) or, below, totally outside
    // (0x12).
    if (g.IsKeyword("in*side"))
        return ParseRegion(g, macro, 0x11);
    if (g.IsKeyword("out*side"))
        return ParseRegion(g, macro, 0x12);
    static const struct {
        const char* pattern;
        std::uint32_t kind;
    } tables[] = {{"lay*er", kLayer}, {"col*or", kColor}, {"typ*e", kType},
                  {"sty*le", kStyle}, {"wid*th", kWidth}, {"fon*t", kFont}};
    for (const auto& t : tables)
        if (g.IsKeyword(t.pattern))
            return ParseTableValue(g, macro, t.kind);
    if (g.IsKeyword("db"))
        return ParseField(g, macro);
    return false;
}

bool KtStatementSet::ParseEntityList(KtGrammar& g, KtMacro*)
{
    // Both the equals sign and the opening bracket are optional, so "entity 12" and "entity =
    // [12]" begin alike.
    IsEquals(g);
    g.IsCharacter(U'[');
    if (g.IsCharacter(U'%')) {
        if (g.IsKeyword("getent*ities")) {
            std::string prompt;
            if (!TakePrompt(g, prompt))
                return false;
            std::string data;
            AppendText(data, prompt);
            if (AddTest(kFromPrompt | kEntities, data.data(), static_cast<unsigned>(data.size())) != KT_STATUS_OK)
                return false;
        } else if (!g.IsKeyword("argstr*ing") && !g.IsKeyword("cur*rent")) {
            return false;
        }
        g.IsCharacter(U']');
        return true;
    }
    double values[kMaxReferences];
    int count = 0;
    if (g.IsCharacter(U']')) {
        count = 0; // an empty list matches nothing
    } else {
        if (!CAD_ParIntegerList(&g, values, &count, kMaxReferences))
            return false;
        // Uids are stored as 32-bit words, the largest being 4294967295. The range is checked
        // before the cast because converting a double that does not fit is undefined.
        for (int i = 0; i < count; ++i)
            if (values[i] < 0 || values[i] > 4294967295.0)
                return false;
        // After the numbers the statement may end, the list may close, or a word token such as
        // "and" may carry on; anything else makes the test fail.
        if (!g.IsEOL() && !g.IsCharacter(U']') && g.Kind() != kGramWord)
            return false;
    }
    // Opened only after the whole list has been read and checked, so a bad number leaves no
    // half-written list in the stream.
    if (EntityList_Open() != KT_STATUS_OK)
        return false;
    for (int i = 0; i < count; ++i) {
        const std::uint32_t uid = static_cast<std::uint32_t>(values[i]);
        if (AddData(&uid, 4) != KT_STATUS_OK)
            return false;
        // The uids are written directly and not through EntityList_Add, which wants entities. The
        // count must therefore be kept here, as EntityList_Close writes it into the stream.
        ++m_recordedCount;
    }
    return EntityList_Close() == KT_STATUS_OK;
}

// Records a box or polygon test as the mode word followed by the geometry. A box is six doubles,
// the low and then the high corner with z 0; a polygon is a point count and three doubles for each
// point. _GetLexeme, _DoTest and Format all rely on this layout.
bool KtStatementSet::ParseRegion(KtGrammar& g, KtMacro* macro, std::uint32_t mode)
{
    const bool polygon = g.IsKeyword("irr*egular");
    if (!polygon)
        g.IsKeyword("reg*ion");
    std::string data = Le32(mode);
    if (g.IsCharacter(U'%')) {
        if (g.IsKeyword("getbox")) {
            std::string prompt;
            if (!TakePrompt(g, prompt))
                return false;
            AppendText(data, prompt);
            return AddTest(kFromPrompt | kBox, data.data(), static_cast<unsigned>(data.size())) == KT_STATUS_OK;
        }
        if (g.IsKeyword("argbox")) {
            // The corners may come off the macro stack in either order, since the smaller and
            // larger values are sorted out below. An argument is taken at parse time and stored as
            // a plain box.
            double c[4];
            for (double& v : c)
                if (!PopNumber(macro, v))
                    return false;
            const double box[6] = {std::min(c[0], c[2]), std::min(c[1], c[3]), 0.0,
                                   std::max(c[0], c[2]), std::max(c[1], c[3]), 0.0};
            Append(data, box, sizeof box);
            return AddTest(kFromStream | kBox, data.data(), static_cast<unsigned>(data.size())) == KT_STATUS_OK;
        }
        return g.GetNextToken(), true; // any other word records nothing
    }
    double numbers[kMaxRegionNumbers];
    int count = 0;
    if (!CAD_ParLengthList(&g, numbers, &count, kMaxRegionNumbers))
        return false;
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(numbers[i]))
            return false;
    if (polygon) {
        // Two numbers make one point and an odd last number is dropped: 7 numbers give 3 points.
        const std::uint32_t points = static_cast<std::uint32_t>(count / 2);
        if (points == 0)
            return false;
        data += Le32(points);
        for (std::uint32_t i = 0; i < points; ++i) {
            const double p[3] = {numbers[2 * i], numbers[2 * i + 1], 0.0};
            Append(data, p, sizeof p);
        }
        return AddTest(kFromStream | kPolygon, data.data(), static_cast<unsigned>(data.size())) == KT_STATUS_OK;
    }
    if (count < 4)
        return false;
    // Any two opposite corners will do. The numbers 30, 40, 10, 20 are stored as 10, 20, 0, 30,
    // 40, 0. Numbers after the fourth are not used.
    const double box[6] = {std::min(numbers[0], numbers[2]), std::min(numbers[1], numbers[3]), 0.0,
                           std::max(numbers[0], numbers[2]), std::max(numbers[1], numbers[3]), 0.0};
    Append(data, box, sizeof box);
    return AddTest(kFromStream | kBox, data.data(), static_cast<unsigned>(data.size())) == KT_STATUS_OK;
}

// Records a test on a layer, colour, type, style, width or font. A prompt and "%current" are
// stored as such and resolved when the statement is compiled, whereas a macro argument or a
// written value is turned into its table row now.
bool KtStatementSet::ParseTableValue(KtGrammar& g, KtMacro* macro, std::uint32_t kind)
{
    IsEquals(g);
    KtTbl* table = Table(kind);
    int row = 0;
    if (g.IsCharacter(U'%')) {
        if (g.IsKeyword("getstr*ing")) {
            std::string prompt, data;
            if (!TakePrompt(g, prompt))
                return false;
            AppendText(data, prompt);
            return AddTest(kFromPrompt | kind, data.data(), static_cast<unsigned>(data.size())) == KT_STATUS_OK;
        }
        if (g.IsKeyword("cur*rent"))
            return AddTest(kFromCurrent | kind, nullptr, 0) == KT_STATUS_OK;
        if (!g.IsKeyword("argstr*ing"))
            return false;
        std::string text;
        if (!PopString(macro, text) || text.empty())
            return false;
        if (text.size() > kMaxMacroText)
            text.resize(kMaxMacroText);
        // The same row parser serves both ways in: here it is given the macro's text and no
        // grammar, and below the grammar and no text.
        if (!table || !table->ParseRow(0, nullptr, text.c_str(), &row))
            return false;
    } else if (!table || g.IsEOL() || !table->ParseRow(0, &g, nullptr, &row)) {
        return false;
    }
    const std::uint32_t value = static_cast<std::uint32_t>(row);
    return AddTest(kFromStream | kind, &value, 4) == KT_STATUS_OK;
}

bool KtStatementSet::ParseField(KtGrammar& g, KtMacro* macro)
{
    KtTbl* table = Table(kField);
    int row = 0;
    // The field itself cannot come from a % word; only its value can, further down.
    if (!table || g.IsEOL() || (g.Kind() == kGramWord && g.Token() == "%") || !table->ParseRow(0, &g, nullptr, &row))
        return false;
    // Operators are numbered 1 to 6 for =, !=, <, <=, > and >=, and 0 means none was found. Format
    // uses the number as an index into its operator texts and _DoTest compares it with the
    // comparison constants, so the numbering must stay the same in all three.
    std::uint32_t op = 0;
    if (g.IsCharacter(U'=')) {
        g.IsCharacter(U'=');
        op = 1;
    } else if (g.IsCharacter(U'!')) {
        if (!g.IsCharacter(U'='))
            return false; // a lone ! names no operator
        op = 2;
    } else if (g.IsCharacter(U'<')) {
        // Looking for the = straight after the < or > tells the two-character operators from the
        // single ones: "<=" gives 4 and "<" gives 3.
        op = g.IsCharacter(U'=') ? 4 : 3;
    } else if (g.IsCharacter(U'>')) {
        op = g.IsCharacter(U'=') ? 6 : 5;
    } else if (g.IsKeyword("eq*ual|is")) {
        op = 1;
    } else {
        static const struct {
            const char* word;
            std::uint32_t op;
        } words[] = {{"ne", 2}, {"le", 4}, {"lt", 3}, {"ge", 6}, {"gt", 5}};
        for (const auto& w : words)
            if (g.IsKeyword(w.word, kGramKeyExact)) {
                op = w.op;
                break;
            }
        if (!op)
            return false;
    }
    std::string value;
    if (g.IsCharacter(U'%')) {
        if (g.IsKeyword("getstr*ing")) {
            if (!TakePrompt(g, value))
                return false;
        } else if (g.IsKeyword("argstr*ing")) {
            if (!PopString(macro, value))
                return false;
        } else if (g.IsKeyword("argnum*ber|argsca*lar")) {
            double v = 0.0;
            if (!PopNumber(macro, v))
                return false;
            char text[64];
            // Field values are stored as text, so the number is written with 17 digits, which keep
            // a double's exact value until _DoTest parses it again.
            std::snprintf(text, sizeof text, "%.17g", v);
            value = text;
        } else {
            return false;
        }
    } else if (!TakeToken(g, value)) {
        return false;
    }
    // The record is the row, the operator, a length byte and the value's characters. The value is
    // not checked against the field's type here; that happens when an entity is tested.
    std::string data = Le32(static_cast<std::uint32_t>(row)) + Le32(op);
    AppendText(data, value);
    return AddTest(kFromStream | kField, data.data(), static_cast<unsigned>(data.size())) == KT_STATUS_OK;
}

// ---- Compiling -------------------------------------------------------------------------

void KtStatementSet::_AddOpCode(std::uint32_t code)
{
    const std::uint8_t* p = reinterpret_cast<const std::uint8_t*>(&code);
    m_opCodes.insert(m_opCodes.end(), p, p + 4);
    if (code == kTokTest) {
        const std::uint32_t ignored = 0;
        p = reinterpret_cast<const std::uint8_t*>(&ignored);
        m_opCodes.insert(m_opCodes.end(), p, p + 4);
    }
}

// Appends a raw record to m_tests. Records carry no length, so _DoTest has to step over exactly as
// many bytes as _GetLexeme wrote for the same kind.
void KtStatementSet::_AddTest(const void* data, unsigned length)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    m_tests.insert(m_tests.end(), p, p + length);
}

// Reports a syntax error once per compilation; once m_parseError is set, further errors stay
// silent. _RuleError shares the flag, so one bad statement does not raise a row of message boxes.
void KtStatementSet::_ParseError()
{
    if (m_parseError)
        return;
    m_parseError = 1;
    CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsBadSelectionSyntax));
}

void KtStatementSet::_RuleError(std::uint32_t code)
{
    if (m_parseError)
        return;
    m_parseError = 1;
    CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsInvalidRuleInSelectionProduction), static_cast<int>(code));
}

// Reads the next word of the stream and moves on. On failure the position stays where it was.
bool KtStatementSet::ReadWord(std::uint32_t& value)
{
    if (!ReadAt(m_stream, m_lexPosition, &value, 4))
        return false;
    m_lexPosition += 4;
    return true;
}

// Finds the table row a value test compares with and appends the record {code, row}. Wherever the
// row came from the record has eight bytes, so _DoTest need not know the source. Prompts are
// answered and current rows looked up once per Compile, not once per entity.
bool KtStatementSet::_ReadTable(std::uint32_t code)
{
    KtTbl* table = Table(code);
    std::uint32_t value = 0;
    switch (code & 0x7000) {
    case kFromStream:
        if (!ReadWord(value))
            return false;
        break;
    case kFromCurrent:
        if (!table)
            return false;
        value = static_cast<std::uint32_t>(table->GetCurrent());
        // Tested as a signed number, because the row travels as an unsigned word and a negative
        // one would look like a very large row.
        if (static_cast<int>(value) < 0)
            return false; // no current row
        break;
    case kFromPrompt: {
        if (m_lexPosition >= m_stream.size())
            return false;
        const std::size_t n = m_stream[m_lexPosition];
        std::string prompt;
        // The length byte itself is subtracted as well: with 6 bytes left from the position on,
        // the prompt can have 5 characters at most.
        if (n > m_stream.size() - m_lexPosition - 1)
            return false;
        prompt.assign(reinterpret_cast<const char*>(m_stream.data() + m_lexPosition + 1), n);
        m_lexPosition += 1 + n;
        char title[128] = "";
        CAD_MsgLoadString(nullptr, kIdsSelectionStatementInput, title, sizeof title);
        char answer[kAnswerBytes] = "";
        int row = 0;
        if (!table || CAD_MsgInput(nullptr, title, 0, prompt.c_str(), answer, sizeof answer) <= 0 ||
            !table->ParseRow(0, nullptr, answer, &row))
            return false; // no answer, or a row not found
        value = static_cast<std::uint32_t>(row);
        break;
    }
    default: return false;
    }
    const std::uint32_t record[2] = {code, value};
    _AddTest(record, sizeof record);
    return true;
}

// Reads one item of the stream and returns its token: 0 at the end, -1 after an error it has
// already reported. For a test it also appends the record to m_tests and moves past the data. The
// flags it gathers in m_lexerFlags let Compile choose the evaluation mode.
int KtStatementSet::_GetLexeme()
{
    std::uint32_t code = 0;
    if (m_lexPosition >= m_stream.size())
        return 0;
    if (!ReadWord(code)) {
        _RuleError(0);
        return -1;
    }
    const std::uint32_t kind = code & 0xF0;
    if (kind == 0) {
        switch (code & 0x0F) {
        case kOpen: return '(';
        case kClose: return ')';
        case kAnd: m_lexerFlags |= kNoteGeneral; return static_cast<int>(kTokAnd);
        case kOr: m_lexerFlags |= kNoteDisjunction; return static_cast<int>(kTokOr);
        case kNot: m_lexerFlags |= kNoteGeneral; return static_cast<int>(kTokNot);
        default: _RuleError(code); return -1;
        }
    }
    const std::uint32_t source = code & 0x7000;
    const auto bad = [&] {
        _RuleError(code);
        return -1;
    };
    switch (kind) {
    case kAll: {
        m_lexerFlags |= kNoteAll;
        _AddTest(&code, 4);
        return static_cast<int>(kTokTest);
    }
    case kEntities: {
        std::uint32_t count = 0;
        // The count is compared with the number of whole words left, so a damaged count cannot
        // lead _DoTest outside the stream. ReadWord has to come first, because it moves
        // m_lexPosition past the count.
        if (source != kFromStream || !ReadWord(count) || count > (m_stream.size() - m_lexPosition) / 4)
            return bad(); // prompts for entities are not answered here
        // The uids are not copied: the record keeps their offset in m_stream, which must therefore
        // stay unchanged while the compiled code is in use.
        const std::uint32_t record[3] = {code, count, static_cast<std::uint32_t>(m_lexPosition)};
        _AddTest(record, sizeof record);
        m_lexPosition += std::size_t(count) * 4;
        m_lexerFlags |= kNoteEntity;
        return static_cast<int>(kTokTest);
    }
    case kBox: {
        std::uint32_t mode = 0;
        // A box is six doubles, 48 bytes. Checking the size here is what lets _DoTest ignore the
        // result of its own read.
        if (source != kFromStream || !ReadWord(mode) || m_stream.size() - m_lexPosition < 48)
            return bad();
        const std::uint32_t record[3] = {code, mode, static_cast<std::uint32_t>(m_lexPosition)};
        _AddTest(record, sizeof record);
        m_lexPosition += 48;
        m_lexerFlags |= kNoteRegion;
        return static_cast<int>(kTokTest);
    }
    case kPolygon: {
        std::uint32_t mode = 0, count = 0;
        // Taken before the mode is read, so that it points at the point count and not at the first
        // point. With the code at offset 0 the mode is at 4 and at is 8; _DoTest reads the count
        // there and the points from 12 on.
        const std::size_t at = m_lexPosition + 4;
        if (source != kFromStream || !ReadWord(mode) || !ReadWord(count) ||
            count > (m_stream.size() - m_lexPosition) / 24)
            return bad();
        const std::uint32_t record[3] = {code, mode, static_cast<std::uint32_t>(at)};
        _AddTest(record, sizeof record);
        m_lexPosition += std::size_t(count) * 24;
        m_lexerFlags |= kNoteRegion;
        return static_cast<int>(kTokTest);
    }
    case kLayer:
    case kColor:
    case kType:
    case kStyle:
    case kWidth:
    case kFont:
        if (!_ReadTable(code))
            return bad();
        // A layer test does not count as general, so a statement built from layer tests and OR
        // alone keeps the general flag clear and gets another evaluation mode in Compile.
        m_lexerFlags |= kind == kLayer ? kNoteLayer : kNoteGeneral;
        return static_cast<int>(kTokTest);
    case kField: {
        std::uint32_t row = 0, op = 0;
        if (source != kFromStream || !ReadWord(row) || !ReadWord(op) || m_lexPosition >= m_stream.size())
            return bad();
        const std::size_t n = m_stream[m_lexPosition];
        if (n > m_stream.size() - m_lexPosition - 1)
            return bad();
        // The last word is the offset of the value's length byte, from which _DoTest takes the
        // text again.
        const std::uint32_t record[4] = {code, row, op, static_cast<std::uint32_t>(m_lexPosition)};
        _AddTest(record, sizeof record);
        m_lexPosition += 1 + n;
        m_lexerFlags |= kNoteGeneral;
        return static_cast<int>(kTokTest);
    }
    case 0x90:
    case kPattern:
    case 0xE0:
        _AddTest(&code, 4);
        m_lexerFlags |= kNoteGeneral;
        return static_cast<int>(kTokTest);
    default: return bad();
    }
}

// A shift-reduce parser of the grammar
//   list -> list expr (emit END) | (empty) | list error (stop)
//   expr -> TEST | expr AND expr | expr OR expr | NOT expr | ( expr )
// NOT binds tightest, then AND, then OR; AND and OR group from the left. An
// expression that a test, NOT or ( follows without an operator is a whole
// statement of the list.
bool KtStatementSet::YYParse()
{
    // Holds grammar symbols only; the results are already in the emitted code. For "a or b and c"
    // the stack grows to expr OR expr AND expr and is reduced from the top, giving the code a, b,
    // c, AND, OR, END.
    std::vector<int> stack;
    int depth = 0, maxDepth = 0; // truth values the code stacks
    // Emits a token and follows how many truth values TestEntity would hold at that point: a test
    // adds one, AND and OR turn two into one, and NOT changes nothing.
    const auto emit = [&](std::uint32_t op) {
        _AddOpCode(op);
        if (op == kTokTest)
            maxDepth = std::max(maxDepth, ++depth);
        else if (op == kTokAnd || op == kTokOr)
            --depth;
        else if (op == kTokEnd)
            depth = 0;
    };
    // Gives the symbol k places below the top, or 0 when the stack is not that deep. Symbols start
    // at 1, so 0 equals none of them and callers need no size check.
    const auto top = [&](std::size_t k) { return stack.size() > k ? stack[stack.size() - 1 - k] : 0; };
    // Runs as soon as an expression is complete, which is what makes NOT bind tightest. The loop
    // handles "not not a", emitting one NOT for each symbol.
    const auto reduceNot = [&] {
        while (top(0) == kSymExpr && top(1) == kSymNot) {
            stack.pop_back();
            stack.back() = kSymExpr;
            emit(kTokNot);
        }
    };
    // Reduces the binary operators of at least the given binding on top.
    const auto reduceBinary = [&](bool orToo) {
        while (top(0) == kSymExpr && (top(1) == kSymAnd || (orToo && top(1) == kSymOr)) && top(2) == kSymExpr) {
            // The operator has to be read before the stack is cut. Dropping two symbols leaves the
            // left expression in place as the result.
            emit(top(1) == kSymAnd ? kTokAnd : kTokOr);
            stack.resize(stack.size() - 2);
        }
    };
    // The expression on the stack ends a statement of the list.
    const auto endStatement = [&] {
        reduceBinary(true);
        // Exactly one expression may be left. "( a" leaves the bracket under it and so fails.
        if (stack.size() != 1 || stack[0] != kSymExpr)
            return false;
        stack.clear();
        emit(kTokEnd);
        return true;
    };
    const auto push = [&](int symbol) {
        // Bounds the nesting: a statement that needs more pending symbols is reported as a syntax
        // error.
        if (static_cast<int>(stack.size()) >= kMaxStates)
            return false;
        stack.push_back(symbol);
        return true;
    };
    for (;;) {
        const int token = _GetLexeme();
        // The lexer has already shown its message, so nothing more is reported here.
        if (token < 0)
            return false;
        bool ok = true;
        switch (token) {
        case 0:
            ok = stack.empty() || endStatement();
            break;
        case static_cast<int>(kTokTest):
            // A test straight after a complete expression begins a new statement, so the old one
            // must be closed first. "layer = 1 layer = 2" gives TEST, END, TEST, END.
            if (top(0) == kSymExpr)
                ok = endStatement();
            if (ok && (ok = push(kSymExpr))) {
                emit(kTokTest);
                reduceNot();
            }
            break;
        case static_cast<int>(kTokNot):
        case '(':
            if (top(0) == kSymExpr)
                ok = endStatement();
            ok = ok && push(token == '(' ? kSymOpen : kSymNot);
            break;
        case static_cast<int>(kTokAnd):
        case static_cast<int>(kTokOr):
            if (top(0) != kSymExpr) {
                ok = false;
                break;
            }
            // Before an OR, waiting ANDs and ORs are both reduced; before an AND, only ANDs. In "a
            // and b or c" the AND is emitted when the OR arrives, giving a, b, AND, c, OR. This
            // also makes equal operators group from the left.
            reduceBinary(token == static_cast<int>(kTokOr));
            ok = push(token == static_cast<int>(kTokAnd) ? kSymAnd : kSymOr);
            break;
        case ')':
            reduceBinary(true);
            if (top(0) != kSymExpr || top(1) != kSymOpen) {
                ok = false;
                break;
            }
            // Drops the expression and turns the bracket under it into one. A NOT before the
            // bracket can now be applied, as in "not (a or b)".
            stack.pop_back();
            stack.back() = kSymExpr;
            reduceNot();
            break;
        default: ok = false; break;
        }
        // The depth limit is the one TestEntity keeps for its value stack. "a or (b or (c or d))"
        // needs four values, because no OR can run before d is known.
        if (!ok || maxDepth > kMaxValues) {
            _ParseError();
            return false;
        }
        if (token == 0)
            return true;
    }
}

// Prepares the statement for TestEntity and must be called again after the statement, or a setting
// or table it depends on, has changed. It may ask the user for values on the way. On failure
// m_compileStatus holds the status and no code is left behind.
bool KtStatementSet::Compile()
{
    m_compileStatus = KT_STATUS_OK;
    if (!m_statement) {
        m_compileStatus = CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsCantExecuteUndefinedSelection), 0);
        return false;
    }
    // A copy of the stream is kept because the test records point into it.
    m_stream = Statement();
    m_pens = m_dwg ? dynamic_cast<KtTbl_PEN*>(m_dwg->GetTablePtr(kTablePen)) : nullptr;
    m_fields = m_dwg ? dynamic_cast<KtTbl_FIELD*>(m_dwg->GetTablePtr(kTableField)) : nullptr;
    // The settings and tables are fetched once here, so that testing many entities does not look
    // them up again.
    m_selectByLayer = KtIni::GetBool(kSelectByLayer);
    m_maxFields = KtIni::GetIndex(kMaxFields);
    m_lexPosition = 0;
    m_lexerFlags = 0;
    m_parseError = 0;
    m_opCodes.clear();
    m_tests.clear();
    if (!YYParse()) {
        // The parser may have stopped halfway; its partial code and records must not be run.
        m_opCodes.clear();
        m_tests.clear();
        m_parseError = 1;
        m_evalMode = kEvalNone;
        m_compileStatus = kStatusAbandoned;
        return false;
    }
    if (m_lexerFlags == 0)
        m_evalMode = kEvalNone;
    else if (m_lexerFlags & kNoteGeneral)
        m_evalMode = kEvalTest;
    else
        m_evalMode = m_lexerFlags & (kNoteAll | kNoteDisjunction);
    m_status |= kCompiled;
    return true;
}

// ---- Evaluating --------------------------------------------------------------------------

bool KtStatementSet::_DoTest(KtDbEntity* e, std::size_t& at)
{
    const auto word = [&](std::size_t k) { return Word(m_tests, at + 4 * k); };
    const std::uint32_t code = word(0);
    const std::uint32_t kind = code & 0xF0;
    switch (kind) {
    case kAll: at += 4; return true;
    case kEntities: {
        const std::uint32_t count = word(1), from = word(2);
        at += 12;
        const std::uint32_t uid = e->GetUID();
        // An entity whose uid is 0 is in no list, even if the list holds a 0.
        if (uid == 0)
            return false;
        for (std::uint32_t i = 0; i < count; ++i)
            if (Word(m_stream, from + 4 * std::size_t(i)) == uid)
                return true;
        return false;
    }
    case kBox: {
        const int mode = static_cast<int>(word(1));
        double b[6] = {};
        ReadAt(m_stream, word(2), b, sizeof b);
        at += 12;
        // Elements 2 and 5 are the z values stored with the corners and are not used, as the test
        // is a flat one.
        const KtGeBox2d box(b[0], b[1], b[3], b[4]);
        return CAD_EntityInRegion2D(e, 1, box, KtGePoly(), mode, nullptr);
    }
    case kPolygon: {
        const int mode = static_cast<int>(word(1));
        const std::size_t from = word(2);
        at += 12;
        const std::uint32_t count = Word(m_stream, from);
        std::vector<KtGePoint3d> points(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            double p[3] = {};
            ReadAt(m_stream, from + 4 + 24 * std::size_t(i), p, sizeof p);
            points[i] = KtGePoint3d(p[0], p[1], 0.0);
        }
        KtGePoly polygon;
        polygon.m_flags = KtGePoly::kClosed;
        polygon.m_count = count;
        // The polygon is pointed at the vector's storage, so the vector has to live until the
        // region test has returned.
        polygon.m_points = points.data();
        return CAD_EntityInRegion2D(e, 0, KtGeBox2d(), polygon, mode, nullptr);
    }
    case kLayer:
    case kType: {
        const std::int32_t value = static_cast<std::int32_t>(word(1));
        at += 8;
        return (kind == kLayer ? e->Layer() : e->Type()) == value;
    }
    case kColor:
    case kStyle:
    case kWidth: {
        const std::int32_t value = static_cast<std::int32_t>(word(1));
        at += 8;
        KtTbl_PEN* pens = m_pens;
        int colour = 0, width = 0, style = 0;
        if (!pens)
            return false;
        // The setting chooses the pen lookup: GetActuals is given the entity's pen alone, while
        // GetRows is given its layer too. One call fetches colour, width and style, and the
        // record's kind picks the one to compare.
        if (m_selectByLayer)
            pens->GetActuals(e->Pen(), &colour, &width, &style);
        else
            pens->GetRows(e->Pen(), e->Layer(), nullptr, &colour, &width, &style);
        return (kind == kColor ? colour : kind == kStyle ? style : width) == value;
    }
    case kFont: {
        const std::int32_t value = static_cast<std::int32_t>(word(1));
        at += 8;
        const auto* text = e->Type() == KtDbText::kType ? dynamic_cast<const KtDbText*>(e) : nullptr;
        if (!text)
            return false;
        const KtTextFragmentArray& runs = text->fragments();
        // One text can mix fonts, so a single run in the wanted font is enough. Entities that are
        // not texts never match a font test.
        for (int i = 0; i < runs.GetSize(); ++i)
            if (static_cast<std::int32_t>(runs[i].Font()) == value)
                return true;
        return false;
    }
    case kField: {
        const std::int32_t row = static_cast<std::int32_t>(word(1));
        const std::uint32_t op = word(2);
        const std::size_t from = word(3);
        at += 16;
        const std::size_t n = m_stream[from];
        const std::string pattern(reinterpret_cast<const char*>(m_stream.data() + from + 1), n);
        const KtDbFields& fields = e->Fields();
        // An entity without fields fails the test whatever the operator, != included.
        if (fields.values.empty())
            return false;
        const std::int32_t most = m_maxFields;
        if (most > 0 && fields.values.size() > static_cast<std::size_t>(most)) {
            CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsMaximumNumberOfDatabaseFieldsPerEntity),
                            static_cast<unsigned>(most));
            return false;
        }
        KtTbl_FIELD* table = m_fields;
        KtField stored;
        // Built-in fields come first; otherwise the table's record is used, but only if it was
        // delivered in full. If neither exists, field stays null and the value is compared as a
        // string.
        const KtField* field = KtTbl_FIELD::BuiltIn(row);
        if (!field && table && table->GetHandleData(row, &stored, sizeof stored) == sizeof stored)
            field = &stored;
        for (const KtDbFieldItem& item : fields.values) {
            if (item.id != row)
                continue;
            // The value as the field shows it, formulas evaluated for the
            // entity; without the field answers its stored text and number.
            std::string text = item.text.substr(0, 255);
            double number = item.number;
            if (KtFieldAnswers* answers = KtGetFieldAnswers()) {
                KtDbFieldExchangeItem exchange;
                exchange.id = item.id;
                exchange.number = item.number;
                std::memcpy(exchange.text, text.c_str(), text.size() + 1);
                answers->EvaluateField(m_dwg ? m_dwg->EntityHost() : nullptr, exchange, e, text, number);
            }
            const std::uint8_t fieldKind = field ? field->type[0] : KtTbl_FIELD::kString;
            if (fieldKind == KtTbl_FIELD::kString) {
                // Equality on strings goes through the wildcard match and ignores case. The other
                // operators use strcmp, which compares bytes and so respects case.
                if (op == kMthCmpEq)
                    return CAD_StrWildMatch(text.c_str(), pattern.c_str());
                const int c = std::strcmp(text.c_str(), pattern.c_str());
                switch (op) {
                case kMthCmpNe: return c != 0;
                case kMthCmpLt: return c < 0;
                case kMthCmpLe: return c <= 0;
                case kMthCmpGt: return c > 0;
                case kMthCmpGe: return c >= 0;
                default: return false;
                }
            }
            // The field's kind decides how the pattern is parsed, so that a length, angle or area
            // is read as such a quantity before it is compared with the stored number.
            const std::uint32_t type = fieldKind == KtTbl_FIELD::kLength  ? kTypeLength
                                       : fieldKind == KtTbl_FIELD::kAngle ? kTypeAngle
                                       : fieldKind == KtTbl_FIELD::kArea  ? kTypeArea
                                                                          : kTypeNumber;
            double wanted = 0.0;
            // A pattern that is no number of this type, or an operator outside the known range,
            // makes the test fail without a message.
            if (!CAD_ParNumber(type, 0, 0, pattern.c_str(), &wanted) || !std::isfinite(wanted) ||
                op < kMthCmpEq || op > kMthCmpGe)
                return false;
            return CAD_MthCompare(number, op, 0.0, wanted) != 0;
        }
        return false;
    }
    // The records of these kinds consist of the code word alone, so four bytes lead to the next
    // record.
    default: at += 4; return false;
    }
}

// Runs the postfix code up to the first END and returns the value left on the stack. For "layer =
// 3 and not all" the code is TEST, TEST, NOT, AND, END; an entity on layer 3 takes the stack
// through 1, then 1 1, then 1 0, to 0, so it does not match. A null entity or an uncompiled
// statement gives false.
bool KtStatementSet::TestEntity(KtDbEntity* entity, bool disjunction)
{
    if (!entity || !(m_status & kCompiled))
        return false;
    m_valueStack.clear();
    // Two cursors run side by side, one through the op codes and one through the test records.
    // They stay in step because the parser emits tests in the order the lexer recorded them, and
    // because every test that is reached is evaluated, with no skipping inside AND.
    std::size_t op = 0, test = 0;
    while (op + 4 <= m_opCodes.size()) {
        const std::uint32_t code = Word(m_opCodes, op);
        op += 4;
        if (code == kTokEnd)
            break;
        switch (code) {
        case kTokTest:
            // Steps over the filler word that _AddOpCode puts after a test.
            op += 4;
            if (test + 4 > m_tests.size() || m_valueStack.size() >= std::size_t(kMaxValues))
                return false;
            m_valueStack.push_back(_DoTest(entity, test) ? 1 : 0);
            break;
        case kTokAnd:
        case kTokOr: {
            if (m_valueStack.size() < 2)
                return false;
            const int b = m_valueStack.back();
            m_valueStack.pop_back();
            const bool r = code == kTokAnd ? (m_valueStack.back() && b) : (m_valueStack.back() || b);
            m_valueStack.back() = r ? 1 : 0;
            // With disjunction set, the first OR that gives true settles the result and the
            // remaining tests are skipped. That is valid only when no later AND or NOT could
            // change the value, which the caller has to know from the evaluation mode.
            if (code == kTokOr && disjunction && r)
                return true;
            break;
        }
        case kTokNot:
            if (m_valueStack.empty())
                return false;
            m_valueStack.back() = !m_valueStack.back();
            break;
        default:
            CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsInvalidRuleInSelectionProduction),
                            static_cast<int>(code));
            return false;
        }
    }
    // One value must remain. Any other number is reported; the top value, if there is one, still
    // decides.
    if (m_valueStack.size() != 1)
        CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsStackIsAfterTestingSelectionStatement),
                        static_cast<unsigned>(m_valueStack.size()));
    return !m_valueStack.empty() && m_valueStack.back() != 0;
}

// ---- Printing ----------------------------------------------------------------------------

KtStatus KtStatementSet::Format(char* buffer, unsigned size, bool literal)
{
    if (!buffer || !size)
        return KT_STATUS_OK;
    // CAD_StrCat appends, so the buffer has to start as an empty string.
    buffer[0] = '\0';
    const std::vector<std::uint8_t> s = Statement();
    std::string out;
    std::size_t at = 0;
    const auto text = [&](unsigned id, const char* fixed) { out += LibraryText(id, fixed, literal); };
    // Delivers the text gathered so far, then reports the code word that could not be read.
    const auto bad = [&](std::uint32_t code) {
        CAD_StrCat(buffer, out.c_str(), size);
        return CAD_MsgDispatch(kMsgErrorBox, static_cast<int>(kIdsInvalidRuleInSelectionProduction),
                               static_cast<int>(code));
    };
    const auto name = [&](KtTbl* table, int row, std::string& got) {
        char t[256] = "";
        if (!table)
            return false;
        const bool ok = literal ? table->GetRowKey(row, t, sizeof t) : table->GetRowName(row, t, sizeof t);
        got = t;
        return ok && !got.empty();
    };
    const auto shortText = [&](std::size_t from, std::string& got) {
        // The first comparison protects the read of the length byte, and the second makes sure the
        // text it announces fits in the stream.
        if (from >= s.size() || s[from] > s.size() - from - 1)
            return false;
        got.assign(reinterpret_cast<const char*>(s.data() + from + 1), s[from]);
        return true;
    };
    while (at < s.size()) {
        std::uint32_t code = 0;
        if (!ReadAt(s, at, &code, 4))
            return bad(code);
        at += 4;
        const std::uint32_t kind = code & 0xF0, source = code & 0x7000;
        // Two statements in a row (a test, NOT or ( after a test or )) are
        // kept apart by a blank, so that the text reads back as they were.
        const bool operand = kind != 0 || (code & 0x0F) == kOpen || (code & 0x0F) == kNot;
        if (operand && !out.empty() && out.back() != ' ' && out.back() != '(')
            out += " ";
        if (kind == 0) {
            switch (code & 0x0F) {
            case kOpen: out += "("; break;
            case kClose: out += ")"; break;
            case kAnd: text(kIdsAND, " AND "); break;
            case kOr: text(kIdsOR, " OR "); break;
            case kNot: text(kIdsNOT, "NOT "); break;
            case kBut: text(kIdsBUT, " BUT "); break;
            default: return bad(code);
            }
            continue;
        }
        switch (kind) {
        case kAll: text(kIdsALL, "ALL"); break;
        case kEntities: {
            text(kIdsENT, "ENT = [");
            if (source == kFromPrompt) {
                std::string prompt;
                if (!shortText(at, prompt))
                    return bad(code);
                at += 1 + prompt.size();
                out += "%getentities(" + Quoted(prompt) + ")";
            } else {
                std::uint32_t count = 0;
                // The size of what remains is worked out only after ReadAt has succeeded, so the
                // subtraction cannot fall below zero.
                if (!ReadAt(s, at, &count, 4) || count > (s.size() - at - 4) / 4)
                    return bad(code);
                at += 4;
                for (std::uint32_t i = 0; i < count; ++i) {
                    const std::uint32_t uid = Word(s, at + 4 * std::size_t(i));
                    // Long lists are abbreviated: two uids in full, a dot for each of the next
                    // eight, and nothing for the rest. The uids 7, 8, 9, 10, 11 print as "7 8
                    // ...".
                    if (i < 2)
                        out += std::to_string(uid) + " ";
                    else if (i < 10)
                        out += ".";
                }
                at += std::size_t(count) * 4;
            }
            out += "] ";
            break;
        }
        case kBox:
        case kPolygon: {
            std::uint32_t mode = 0;
            if (!ReadAt(s, at, &mode, 4))
                return bad(code);
            at += 4;
            if (mode & 0x10)
                text(kIdsTOTally, "TOTally ");
            else
                text(kIdsPARTially, "PARTially ");
            if (mode & 1)
                text(kIdsINside, "INside ");
            else
                text(kIdsOUTside, "OUTside");
            if (source == kFromPrompt) {
                std::string prompt;
                if (!shortText(at, prompt))
                    return bad(code);
                at += 1 + prompt.size();
                out += " %getbox(" + Quoted(prompt) + ")";
                break;
            }
            // The fixed word for outside carries no blank at its end, unlike the one for inside,
            // so the blank before the coordinates is added here.
            if (!(mode & 1))
                out += " ";
            if (kind == kBox) {
                double b[6];
                if (!ReadAt(s, at, b, sizeof b))
                    return bad(code);
                at += sizeof b;
                out += Length(b[0]) + ", " + Length(b[1]) + " " + Length(b[3]) + ", " + Length(b[4]);
            } else {
                std::uint32_t count = 0;
                if (!ReadAt(s, at, &count, 4) || count > (s.size() - at - 4) / 24)
                    return bad(code);
                at += 4;
                out += "IRRegular ";
                for (std::uint32_t i = 0; i < count; ++i) {
                    double p[3];
                    ReadAt(s, at, p, sizeof p);
                    at += sizeof p;
                    out += Length(p[0]) + ", " + Length(p[1]) + " ";
                }
            }
            break;
        }
        case kLayer:
        case kColor:
        case kType:
        case kStyle:
        case kWidth:
        case kPattern:
        case kFont: {
            std::string tableName;
            const int tableId = kind == kLayer     ? kTableLayer
                                : kind == kColor   ? kTableColor
                                : kind == kType    ? kTableTypes
                                : kind == kStyle   ? kTableStyle
                                : kind == kWidth   ? kTableWidth
                                : kind == kPattern ? kTablePattern
                                                   : kTableFont;
            // Table 0 supplies the names of the other tables. If a name cannot be found, the text
            // ends before this test and status 0 is returned without a message.
            if (!name(m_dwg ? m_dwg->GetTablePtr(0) : nullptr, tableId, tableName))
                return CAD_StrCat(buffer, out.c_str(), size), KtStatus(0);
            out += tableName + "=";
            if (source == kFromPrompt) {
                std::string prompt;
                if (!shortText(at, prompt))
                    return bad(code);
                at += 1 + prompt.size();
                // The library's phrase already contains the opening single quote, so it can be
                // used only when the prompt has no single quote itself.
                if (prompt.find('\'') == std::string::npos) {
                    text(kIdsGetstring, "%getstring('");
                    out += prompt + "')";
                } else {
                    out += "%getstring(" + Quoted(prompt) + ")";
                }
            } else if (source == kFromCurrent) {
                text(kIdsCurrent8797, "%current");
            } else {
                std::uint32_t row = 0;
                std::string rowName;
                if (!ReadAt(s, at, &row, 4))
                    return bad(code);
                at += 4;
                KtTbl* table = Table(kind);
                bool ok = false;
                if (kind == kLayer || kind == kField) {
                    // Sorted tables: rows are stable handles.
                    char t[256] = "";
                    auto* sorted = dynamic_cast<KtTblSort*>(table);
                    ok = sorted && sorted->GetHandleName(static_cast<int>(row), t, sizeof t);
                    rowName = t;
                } else {
                    ok = name(table, static_cast<int>(row), rowName);
                }
                if (!ok)
                    return CAD_StrCat(buffer, out.c_str(), size), KtStatus(0);
                out += Quoted(rowName);
            }
            break;
        }
        case kField: {
            std::uint32_t row = 0, op = 0;
            std::string value, fieldName;
            // The value's length byte follows the row and the operator, eight bytes in. The record
            // is therefore 4 + 4 + 1 bytes plus the characters, which is the step taken below.
            if (!ReadAt(s, at, &row, 4) || !ReadAt(s, at + 4, &op, 4) || !shortText(at + 8, value))
                return bad(code);
            at += 9 + value.size();
            char t[256] = "";
            auto* sorted = m_dwg ? dynamic_cast<KtTblSort*>(m_dwg->GetTablePtr(kTableField)) : nullptr;
            if (!sorted || !sorted->GetHandleName(static_cast<int>(row), t, sizeof t))
                return CAD_StrCat(buffer, out.c_str(), size), KtStatus(0);
            static const char* const ops[] = {"??", "=", "!=", "<", "<=", ">", ">="};
            text(kIdsDB, "DB ");
            out += Quoted(t) + (op <= 6 ? ops[op] : "??") + Quoted(value);
            break;
        }
        case 0x90:
        case 0xE0: break;
        default: return bad(code);
        }
    }
    return CAD_StrCat(buffer, out.c_str(), size);
}
