/*
 * Replaces the bracketed codes of a text by values taken from the entity, the drawing, the
 * settings, the process or the clock. CAD_TextExpandCodes walks the text once and hands the
 * content of each closed code to expandCode, which finds its word in the drawing's operator table
 * and reads the value. CAD_TextExpand runs that walk twice, first to measure and then to fill.
 * CAD_TextCheckCodes uses the same expansion without an entity and keeps only whether it
 * succeeded. Data names are looked up among settings, then drawing variables, then system values,
 * after names that look like secrets are turned away.
 */
#include "core/fields/CAD_TextCodes.h"

#include <unistd.h>

#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

#include "core/document/KtDwg.h"
#include "core/entities/KtDbEntity.h"
#include "core/fields/CAD_DBFields.h"
#include "core/print/CAD_Scale.h"
#include "core/settings/KtIni.h"
#include "core/tables/KtTableIdNames.h"
#include "core/tables/KtTbl.h"
#include "core/tables/KtTblSort.h"
#include "core/tables/KtTblText.h"
#include "core/util/CAD_Fmt.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "core/util/KtGrammar.h"
#include "platform/PfTextCodec.h"

namespace {

constexpr std::uint32_t kCodeGrammar = kGramNoStrings | kGramSignTokens | kGramCharTokens;
// The rows of table 56 that codes expand.
constexpr int kCodeDb = 4;
constexpr int kCodeDate = 6;
constexpr int kCodeTime = 7;
constexpr int kCodeGetData = 8;
constexpr int kCodeScale = 11;

// The word must be given in lower case, since only the text is folded.
bool lowerContains(const std::string& text, std::string_view word)
{
    std::string lower = text;
    for (char& c : lower)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return lower.find(word) != std::string::npos;
}

// Settings that hold a secret are not for a text that is printed and
// exported.
bool isSecret(const std::string& name)
{
    // The words count anywhere in the name, so "MailPassword" and "TokenCount" are both refused. A
    // new setting whose name contains one of them cannot be shown through a code.
    return lowerContains(name, "password") || lowerContains(name, "secret") || lowerContains(name, "token");
}

// "(" name ")" as the rest of the code; false when it is not that.
bool nameInParentheses(KtGrammar& tokenizer, std::string& name)
{
    if (tokenizer.IsEOL() || tokenizer.Token() != "(")
        return false;
    tokenizer.GetNextToken();
    // The tokens are joined without separators, so a name that the tokenizer splits comes back in
    // one piece.
    std::string collected;
    while (!tokenizer.IsEOL() && tokenizer.Token() != ")") {
        collected += tokenizer.Token();
        tokenizer.GetNextToken();
    }
    // A missing ")" and an empty "()" both fail, and the caller's name stays as it was.
    if (tokenizer.IsEOL() || collected.empty())
        return false;
    tokenizer.GetNextToken();
    // Nothing may follow the ")": "(Price)x" is refused as a whole.
    if (!tokenizer.IsEOL())
        return false;
    name = collected;
    return true;
}

// The expansion of one code's content; false when it does not expand.
bool expandCode(KtDwg* drawing, KtDbEntity* entity, const std::string& content, bool report, std::string& out)
{
    if (content.empty() || content[0] != '%')
        return false;
    // The code words live in a table of the drawing, so without a drawing no code expands, not
    // even the date.
    KtTbl* words = drawing ? drawing->GetTablePtr(kTblIdDBStringOperators) : nullptr;
    if (!words)
        return false;
    KtGrammar tokenizer(content.c_str() + 1, kCodeGrammar);
    int row = -1;
    // A match moves the tokenizer past the code word, so the cases below read on from there: for
    // "%db(Price)" the rest is "(Price)".
    if (!words->ParseRow(report ? kParseReport : 0u, &tokenizer, nullptr, &row))
        return false;
    char buffer[512] = "";
    switch (row) {
    case kCodeDb: {
        std::string name;
        if (!entity || !nameInParentheses(tokenizer, name))
            return false;
        KtTblSort* fields = drawing->GetFieldPtr();
        int handle = 0;
        // An unknown field name fails and the text shows the code's content; a known field that
        // the entity does not carry succeeds below with an empty text.
        if (!fields || !fields->Search(kStrCmpCase | kGramKeyExact, name.c_str(), &handle))
            return false;
        KtFieldBuffer record;
        record.Read(*entity);
        // Added after the stored fields are read, so that Find sees both in one record.
        CAD_DBGetEntityFields(0x3Fu, *entity, record);
        const KtDbFieldExchangeItem* item = record.Find(handle);
        out = item ? std::string(item->text, strnlen(item->text, sizeof item->text)) : std::string();
        return true;
    }
    case kCodeDate:
    case kCodeTime:
        if (!CAD_FmtCurrentDateTime(row == kCodeDate ? 0x5u : 0x2u, 0, buffer, sizeof buffer))
            return false;
        out = buffer;
        return true;
    case kCodeGetData: {
        std::string name;
        if (!nameInParentheses(tokenizer, name) || !CAD_GetDataValue(drawing, name.c_str(), buffer, sizeof buffer))
            return false;
        out = buffer;
        return true;
    }
    case kCodeScale:
        // The drawing cannot be null here, because the operator table was taken from it.
        out = Scale_ToName(*drawing, drawing->Variables().DrawingScale);
        return true;
    default: return false;
    }
}

// A "*" in a system value's name ends the part the input is cut to and
// compared with ("maxver*tices": maxver, maxvertices and maxverabc).
bool matchesShortest(const std::string& input, std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos)
        return PfTextCodec::CompareNoCase(input, pattern) == 0;
    // The length is tested first, so an input shorter than the fixed part fails: "maxv" has 4
    // characters where "maxver" needs 6.
    return input.size() >= star && PfTextCodec::CompareNoCase(std::string_view(input).substr(0, star),
                                                               pattern.substr(0, star)) == 0;
}

// Characters of UTF-8 text.
std::size_t countChars(std::string_view text)
{
    std::size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte "é" counts
    // once.
    for (const char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The drawing-extent variable, brought up to date before it is given.
constexpr int kVarIdDrawingExtents = 39;

std::string scalar(double value)
{
    char buffer[64] = "";
    CAD_FmtNumber(kTypeNumber, kFmtFixed, value, buffer, sizeof buffer);
    return buffer;
}

std::string programFolder()
{
    char path[4096] = "";
    // readlink writes no terminating zero; the length it returns bounds the string built below.
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    std::string whole(path, std::size_t(n));
    const std::size_t slash = whole.rfind('/');
    // Cuts at the last slash: "/opt/app/bin/prog" gives "/opt/app/bin".
    return slash == std::string::npos ? std::string() : whole.substr(0, slash);
}

} // namespace

int CAD_TextExpandCodes(KtDwg* drawing, KtDbEntity* entity, const char* text, char* out, std::size_t outSize,
                        bool report)
{
    const std::string_view in = text ? text : "";
    std::string result;
    std::size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        // Must come before the test for "<", or the escaped bracket would open a code.
        if (c == '\\' && i + 1 < in.size() && in[i + 1] == '<') {
            result += '<';
            i += 2;
            continue;
        }
        if (c != '<') {
            result += c;
            ++i;
            continue;
        }
        const std::size_t close = in.find('>', i + 1);
        const std::string_view content =
            close == std::string_view::npos ? in.substr(i + 1) : in.substr(i + 1, close - i - 1);
        // An unclosed or overlong code ends the expansion: the rest of the text is copied as it
        // stands, with its brackets, and later codes in it stay unexpanded.
        if (close == std::string_view::npos || countChars(content) > kTextCodeChars) {
            result.append(in.substr(i));
            break;
        }
        std::string expanded;
        // The expansion is appended and not scanned again, so a "<" inside a field value starts no
        // new code. On failure only the brackets go: "A<%foo>B" becomes "A%fooB".
        if (expandCode(drawing, entity, std::string(content), report, expanded))
            result += expanded;
        else
            result.append(content);
        i = close + 1;
    }
    if (out && outSize) {
        // One byte is held back for the terminating zero.
        const std::string_view kept = PfTextCodec::CutToBytes(result, outSize - 1);
        std::memcpy(out, kept.data(), kept.size());
        out[kept.size()] = '\0';
    }
    // Counts the uncut result, so a caller can tell from a value above outSize that the text was
    // cut, or call with no buffer to learn the size it needs.
    return int(result.size()) + 1;
}

std::string CAD_TextExpand(KtDwg* drawing, KtDbEntity* entity, const std::string& text, bool report)
{
    // The measuring pass never reports; otherwise an unknown word would be told once in each pass.
    const int size = CAD_TextExpandCodes(drawing, entity, text.c_str(), nullptr, 0, false);
    std::string out(std::size_t(size), '\0');
    CAD_TextExpandCodes(drawing, entity, text.c_str(), out.data(), out.size(), report);
    // Drops the terminating zero that the size included.
    out.resize(std::strlen(out.c_str()));
    return out;
}

int CAD_TextCheckCodes(KtDwg* drawing, const std::string& text)
{
    // Checked as written: expanding every code shows the words it does not
    // know once.
    std::size_t at = 0;
    int ok = 1;
    while ((at = text.find('<', at)) != std::string::npos) {
        // An escaped bracket is passed over, as in the expansion.
        if (at > 0 && text[at - 1] == '\\') {
            ++at;
            continue;
        }
        const std::size_t close = text.find('>', at + 1);
        if (close == std::string::npos)
            break;
        const std::string content = text.substr(at + 1, close - at - 1);
        std::string expanded;
        // With no entity a %db code cannot expand, so its failure is not held against the text.
        // Content without a leading "%" names no code word and passes too. The loop goes on after
        // a failure, so that later unknown words are reported as well.
        if (!content.empty() && content[0] == '%' && !expandCode(drawing, nullptr, content, true, expanded) &&
            content.rfind("%db", 0) != 0)
            ok = 0;
        at = close + 1;
    }
    return ok;
}

int CAD_GetDataValue(KtDwg* drawing, const char* name, char* out, std::size_t outSize)
{
    if (!name || !*name || !out || outSize == 0)
        return 0;
    out[0] = '\0';
    // Cut before the secret test, so the name tested is exactly the name looked up.
    const std::string wanted = KtTblCutChars(name, kTextCodeChars);
    if (isSecret(wanted))
        return 0;
    KtMetaReg meta;
    // A setting hides a drawing variable or system value of the same name.
    if (KtIni::GetMeta(wanted.c_str(), &meta)) {
        std::string value;
        switch (meta.type) {
        case KT_INI_TEXT: value = KtIni::GetString(int(meta.number)); break;
        case KT_INI_NUMBER: value = scalar(KtIni::GetNumber(int(meta.number))); break;
        // A rectangle has no single text form; the lookup ends here and does not go on to the
        // variables.
        case KT_INI_RECT: return 0;
        default: value = std::to_string(KtIni::GetIndex(int(meta.number))); break;
        }
        KtTblCopyText(value, out, outSize);
        return 1;
    }
    int id = 0;
    unsigned long code = 0;
    unsigned length = 0;
    if (drawing && drawing->GetVariableInfo(wanted.c_str(), id, code, length)) {
        // The extents may lag behind the entities, so they are recomputed before being read.
        if (id == kVarIdDrawingExtents)
            drawing->UpdateExtent();
        const KtDataKind kind = KtTypeData(std::uint32_t(code));
        std::string value;
        if (kind == KtDataKind::Double) {
            double v = 0;
            if (!drawing->GetVariable(id, &v, sizeof v))
                return 0;
            char buffer[256] = "";
            if (!CAD_FmtNumber(std::uint32_t(code), kFmtFixed, v, buffer, sizeof buffer))
                return 0;
            value = buffer;
        } else if (kind == KtDataKind::Integer || kind == KtDataKind::Unsigned) {
            // Signed and unsigned variables are both read as 32 bits and differ only in how they
            // are shown: 0xFFFFFFFF gives "-1" as Integer and "4294967295" as Unsigned.
            std::uint32_t v = 0;
            if (!drawing->GetVariable(id, &v, sizeof v))
                return 0;
            value = kind == KtDataKind::Integer ? std::to_string(std::int32_t(v)) : std::to_string(v);
        } else {
            // A variable of another kind is known but has no text here, so it fails without trying
            // the system values.
            return 0;
        }
        KtTblCopyText(value, out, outSize);
        return 1;
    }
    return CAD_SystemValue(drawing, wanted.c_str(), out, outSize);
}

int CAD_SystemValue(KtDwg* /*drawing*/, const char* name, char* out, std::size_t outSize)
{
    if (!name || !out || outSize == 0)
        return 0;
    const std::string input = name;
    std::string value;
    bool found = true;
    // Each "*" marks the shortest accepted form; names without one must match in full, apart from
    // case.
    if (matchesShortest(input, "maxver*tices"))
        value = scalar(32);
    else if (matchesShortest(input, "maxinp*utline"))
        value = scalar(256);
    else if (matchesShortest(input, "maxfor*matnumber"))
        value = scalar(32);
    else if (matchesShortest(input, "apptitle"))
        value = KtGetAppContext() ? KtGetAppContext()->Title() : std::string();
    else if (matchesShortest(input, "pathexe"))
        value = programFolder();
    else if (matchesShortest(input, "pathcur*rent")) {
        char folder[4096] = "";
        // A failing getcwd counts as not found, whereas an empty title or program folder is still
        // found and gives an empty text.
        found = ::getcwd(folder, sizeof folder) != nullptr;
        value = folder;
    } else
        found = false; // the window values, docview, docflag, docfilter, doccount and the unknown
    if (!found)
        return 0;
    KtTblCopyText(value, out, outSize);
    return 1;
}
