/*
 * Type lists and names are handled as plain strings cut at ";". KtFileDlgTypes stores a filter's
 * patterns with the first "*." removed, and KtFileExtensions strips what is left of such prefixes,
 * so the name functions below work with bare extensions. Wildcard matching is a separate path:
 * patternsOf splits the list and matchOne compares, once for a yes or no and once to respell
 * patterns. The functions keep no state between calls, and the question whether a file exists
 * comes in as a callback.
 */
#include "core/dialogs/KtFileDlgTypes.h"

#include <algorithm>
#include <set>

#include "core/settings/KtFileServices.h"
#include "core/util/CAD_Msg.h"
#include "core/util/CAD_Str.h"
#include "core/util/KtAppContext.h"
#include "base/lexifile/Lexifile.h"
#include "resources/kt2/Kt2StringIds.h"

namespace {

// Capabilities of a filter beyond reading and writing.
constexpr uint32_t kFilterHidden = 0x200;


// Where the extension of the last part starts (its "."), or npos.
size_t extensionDot(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot before the last separator belongs to a folder: in "a.b/plan" the dot at 1 lies before
    // the slash at 3, so the name has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string::npos;
    return dot;
}

bool sameText(const std::string& a, const std::string& b)
{
    return CAD_StrCompare(a.c_str(), 1, b.c_str());
}

bool listHas(const std::string& list, const std::string& extension)
{
    for (const std::string& e : KtFileExtensions(list))
        if (sameText(e, extension))
            return true;
    return false;
}

std::string firstOf(const std::string& list)
{
    // KtFileExtensions drops empty items, so an empty result here means the list has no extension,
    // and withExtension then adds no dot.
    const auto all = KtFileExtensions(list);
    return all.empty() ? std::string() : all.front();
}

std::string withExtension(const std::string& name, const std::string& extension)
{
    return extension.empty() ? name : name + "." + extension;
}

// Letters compare in any case; other bytes as they are.
char folded(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The position after the character at at: "?" and "*" step over whole
// UTF-8 sequences, as the file list counts characters.
size_t nextCharacter(const std::string& text, size_t at)
{
    ++at;
    // Bytes of the form 10xxxxxx continue a UTF-8 sequence, so a two-byte letter counts as one
    // character.
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

// Whether name matches the one pattern, letters in any case. matched
// receives, for each literal character of the pattern, the position of the
// name it matched; when a "*" has to take more, the pattern resumes after
// it, so the positions of the successful pass are the ones left.
bool matchOne(const std::string& pattern, const std::string& name, std::vector<size_t>& matched)
{
    // Wildcards keep npos for good; KtFileDlgListPatterns uses that to tell them from letters.
    matched.assign(pattern.size(), std::string::npos);
    size_t p = 0, n = 0;
    size_t star = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            // The star first takes nothing. Only the latest star is remembered, as an earlier one
            // never needs to take more once the part after it has matched.
            star = p++;
            starName = n;
        } else if (p < pattern.size() && pattern[p] == '?') {
            ++p;
            n = nextCharacter(name, n);
        } else if (p < pattern.size() && folded(pattern[p]) == folded(name[n])) {
            matched[p++] = n++;
        } else if (star != std::string::npos) {
            // The star takes one more character and the rest is tried again: "*.ab" on "x.a.ab"
            // first matches ".a" at 1, fails at 3, and in the end matches ".ab" from 3.
            p = star + 1;
            starName = nextCharacter(name, starName);
            n = starName;
        } else {
            return false;
        }
    }
    // The name is used up, so only stars may remain: "a*" matches "a", "a?" does not.
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The patterns of a list, empty ones left out.
std::vector<std::string> patternsOf(const std::string& patterns)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= patterns.size()) {
        // npos is the largest size_t, so a missing ";" becomes the end of the text; start then
        // passes the size and the loop ends.
        const size_t end = std::min(patterns.find(';', start), patterns.size());
        if (end > start)
            out.push_back(patterns.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

} // namespace

bool KtFileDlgNameMatches(const std::string& name, const std::string& patterns)
{
    std::vector<size_t> matched;
    for (const std::string& pattern : patternsOf(patterns))
        if (matchOne(pattern, name, matched))
            return true;
    return false;
}

std::string KtFileDlgListPatterns(const std::string& patterns, const std::vector<std::string>& names)
{
    std::vector<std::string> out;
    // The set only detects duplicates; the vector keeps the order in which patterns were added.
    std::set<std::string> taken;
    std::vector<size_t> matched;
    auto add = [&](const std::string& pattern) {
        if (taken.insert(pattern).second)
            out.push_back(pattern);
    };
    for (const std::string& pattern : patternsOf(patterns)) {
        add(pattern);
        for (const std::string& name : names) {
            if (!matchOne(pattern, name, matched))
                continue;
            // The pattern spelled as this name spells the letters it matched.
            std::string spelled = pattern;
            // "*.VDN" against "Plan.Vdn" becomes "*.Vdn". Folding works byte for byte, so the
            // spelling keeps the pattern's length.
            for (size_t i = 0; i < pattern.size(); ++i)
                if (matched[i] != std::string::npos)
                    spelled[i] = name[matched[i]];
            add(spelled);
        }
    }
    std::string joined;
    for (const std::string& pattern : out)
        joined.append(joined.empty() ? "" : ";").append(pattern);
    return joined;
}

std::string KtFileExtensionList(const std::string& patterns)
{
    std::string list = patterns;
    if (list.rfind("*.", 0) == 0)
        list.erase(0, 2);
    return list;
}

std::vector<std::string> KtFileExtensions(const std::string& list)
{
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(';', start), list.size());
        std::string item = list.substr(start, end - start);
        // A bare "*" or "*.*" is stripped to nothing and dropped, while "*.tar.gz" gives "tar.gz".
        while (!item.empty() && (item.front() == ' ' || item.front() == '*' || item.front() == '.'))
            item.erase(0, 1);
        if (!item.empty())
            out.push_back(item);
        start = end + 1;
    }
    return out;
}

bool KtFileDlgTypes(int kind, bool open, std::vector<KtFileType>& types)
{
    types.clear();
    KtFileServices& services = KtGetFileServices();
    const int count = services.FilterCount();
    bool overflow = false;
    for (int i = 0; i < count; ++i) {
        KtFilter filter;
        // The range test stands before the shift, which is undefined from 32 up; a kind out of
        // range leaves the list empty and still returns true.
        if (!services.GetFilter(i, filter) || kind < 0 || kind > 31 || !(filter.kindMask & (1u << kind)))
            continue;
        if (filter.flags & kFilterHidden)
            continue;
        const bool offered = open ? filter.SupportImport() && (filter.flags & kFilterReads)
                                  : filter.SupportExport() && (filter.flags & kFilterWrites);
        if (!offered)
            continue;
        // Tested after the exclusions, so 64 offered filters fit and only a 65th counts as
        // overflow.
        if (types.size() == kFileDlgMaxTypes) {
            overflow = true;
            break;
        }
        // The table index travels with the entry, because the sort below breaks the link between
        // position and filter.
        types.push_back({i, open ? filter.GetImportName() : filter.GetExportName(), KtFileExtensionList(filter.patterns)});
    }
    // Filters with equal names stay in table order.
    std::stable_sort(types.begin(), types.end(),
        [](const KtFileType& a, const KtFileType& b) { return a.name < b.name; });
    if (overflow)
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, kMsgIdLiteral,
            Kt_LoadString(Kt2_Module(), kKt2IdsFileTooManyTypes).c_str());
    return !overflow;
}

std::string KtFileTypeLabel(const KtFileType& type)
{
    // Puts back the "*." that KtFileExtensionList took from the first pattern: "jpg;*.jpeg" shows
    // as "(*.jpg;*.jpeg)".
    return type.name + " (*." + type.extensions + ")";
}

std::string KtFileTypePatterns(const KtFileType& type)
{
    std::string patterns;
    for (const std::string& e : KtFileExtensions(type.extensions))
        patterns += (patterns.empty() ? "*." : ";*.") + e;
    return patterns.empty() ? "*" : patterns;
}

std::string KtFileDlgTypeChangeName(const std::string& name, const std::string& newList,
    const std::vector<KtFileType>& types)
{
    const std::string base = name.empty() ? "*" : name;
    const std::string first = firstOf(newList);
    const size_t dot = extensionDot(base);
    std::string extension = dot == std::string::npos ? std::string() : base.substr(dot + 1);
    // "*.*" names every file: its "*" is no extension to keep.
    if (extension == "*")
        extension.clear();
    bool known = false;
    // With "vdn" offered and "pdf" chosen, "plan.vdn" becomes "plan.pdf", but "plan.v2" becomes
    // "plan.v2.pdf" because no type has "v2".
    for (const KtFileType& t : types)
        known = known || (!extension.empty() && listHas(t.extensions, extension));
    // "plan." also comes here: its extension is empty, and cutting at the dot avoids a second one.
    if (extension.empty() || known)
        return withExtension(dot == std::string::npos ? base : base.substr(0, dot), first);
    return withExtension(base, first);
}

std::string KtFileDlgSaveName(const std::string& name, const std::string& list)
{
    const size_t dot = extensionDot(name);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // An extension anywhere in the list will do, not just the first, and the name keeps its own
    // spelling.
    if (!extension.empty() && listHas(list, extension))
        return name;
    // A name ending in "." has no extension: the dot is not doubled.
    const std::string stem = !name.empty() && name.back() == '.' ? name.substr(0, name.size() - 1) : name;
    return withExtension(stem, firstOf(list));
}

std::string KtFileDlgOpenName(const std::string& name, const std::string& list,
    const std::function<bool(const std::string&)>& exists)
{
    // The name as typed wins over a file that has an extension added.
    if (exists(name))
        return name;
    for (const std::string& e : KtFileExtensions(list))
        if (exists(withExtension(name, e)))
            return withExtension(name, e);
    return name;
}
