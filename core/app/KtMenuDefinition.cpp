/*
 * Reads the menu resource text line by line into three entry lists and hands them out as spans.
 * KtMenuReadDefinitions splits the text and passes lines that begin with a bracket to
 * Reader::header, the others to Reader::entry; the Reader carries section, line number and end
 * flags from line to line. The first error empties the result, so a caller gets the whole resource
 * or nothing. The three KtCore functions share one static copy, read from the embedded bytes on
 * first use.
 */
#include "core/app/KtMenuDefinition.h"

#include <charconv>

extern const unsigned char g_kt2Menus[];
extern const unsigned long g_kt2Menus_size;

namespace {

// The values index Reader::ended, so a new section needs a larger array there.
enum class Section { None, Full, Base, Fallback };

template <typename T>
bool readNumber(std::string_view field, T& value)
{
    if (field.empty())
        return false;
    const char* end = field.data() + field.size();
    const auto [ptr, ec] = std::from_chars(field.data(), end, value);
    // The number has to fill the field: "12a" stops before the end and is refused, as is a value
    // too large for T.
    return ec == std::errc() && ptr == end;
}

// "\t" a tab, "\\" a backslash; false for any other escape.
bool unescape(std::string_view field, std::string& text)
{
    text.clear();
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            text += field[i];
            continue;
        }
        // A backslash at the very end has nothing to escape.
        if (i + 1 >= field.size())
            return false;
        const char next = field[++i];
        if (next == 't')
            text += '\t';
        else if (next == '\\')
            text += '\\';
        else
            return false;
    }
    return true;
}

struct Reader {
    KtMenuDefinitions& out;
    std::string& error;
    Section section = Section::None;
    bool ended[4] = {};
    int line = 0;

    bool fail(const std::string& why)
    {
        error = "line " + std::to_string(line) + ": " + why;
        return false;
    }

    size_t entries() const
    {
        switch (section) {
        case Section::Full: return out.full.size();
        case Section::Base: return out.base.size();
        case Section::Fallback: return out.fallback.size();
        case Section::None: break;
        }
        return 0;
    }

    bool header(std::string_view name)
    {
        // The section in progress must have had its level-0 line before another may start.
        if (section != Section::None && !ended[int(section)])
            return fail("the section before has no end line");
        if (name == "[Full]")
            section = Section::Full;
        else if (name == "[Base]")
            section = Section::Base;
        else if (name == "[CadMenu]")
            section = Section::Fallback;
        else
            return fail("unknown section " + std::string(name));
        // The end flags outlast the change of section, so a second "[Full]" after a finished one
        // is found here.
        if (ended[int(section)] || entries() > 0)
            return fail("section " + std::string(name) + " given twice");
        return true;
    }

    bool entry(std::string_view content)
    {
        if (section == Section::None)
            return fail("an entry before the first section");
        if (ended[int(section)])
            return fail("an entry after the end line");
        // The end line counts too, which leaves room for 4095 entries before it.
        if (entries() >= kMenuMaxEntries)
            return fail("too many entries");
        const size_t tab = content.find('\t');
        if (tab == std::string_view::npos)
            return fail("no tab between level and id");
        const size_t tab2 = content.find('\t', tab + 1);
        const std::string_view levelField = content.substr(0, tab);
        // For "2<TAB>120<TAB>Open" the tabs are at 1 and 5, so the id is the 5 - 1 - 1 = 3
        // characters from position 2.
        const std::string_view idField = content.substr(tab + 1, tab2 == std::string_view::npos ? std::string_view::npos : tab2 - tab - 1);
        unsigned level = 0;
        int32_t id = 0;
        // The range check has to come before the casts to uint8_t below, which would cut a larger
        // level short.
        if (!readNumber(levelField, level) || level > unsigned(kMenuMaxLevels))
            return fail("bad level");
        if (!readNumber(idField, id))
            return fail("bad command id");
        const bool end = level == 0;
        if (end && id != 0)
            return fail("the end line carries an id");
        if (section == Section::Fallback) {
            KtMenuFallbackItem item{uint8_t(level), id, {}};
            // Only the first two tabs separate fields; a later one stays in the text. Without a
            // second tab the text is empty.
            if (tab2 != std::string_view::npos && !unescape(content.substr(tab2 + 1), item.text))
                return fail("bad escape in the text");
            out.fallback.push_back(std::move(item));
        } else {
            if (tab2 != std::string_view::npos)
                return fail("a text outside [CadMenu]");
            (section == Section::Full ? out.full : out.base).push_back({uint8_t(level), id});
        }
        // The end entry has been stored by now, so a finished list closes with its level-0 entry.
        if (end)
            ended[int(section)] = true;
        return true;
    }
};

const KtMenuDefinitions& coreDefinitions()
{
    // Initialised once and not changed afterwards, so the spans handed out below stay valid until
    // the program exits.
    static const KtMenuDefinitions definitions = [] {
        KtMenuDefinitions read;
        std::string error;
        const std::string_view text(reinterpret_cast<const char*>(g_kt2Menus), size_t(g_kt2Menus_size));
        // The resource is the core's own and is tested; a damaged one gives
        // no definitions, so that the menus fall back to the fixed one.
        if (!KtMenuReadDefinitions(text, read, error))
            read = {};
        return read;
    }();
    return definitions;
}

} // namespace

bool KtMenuReadDefinitions(std::string_view text, KtMenuDefinitions& out, std::string& error)
{
    out = {};
    error.clear();
    Reader reader{out, error};
    size_t at = 0;
    while (at < text.size()) {
        size_t next = text.find('\n', at);
        if (next == std::string_view::npos)
            next = text.size();
        std::string_view content = text.substr(at, next - at);
        // After a last line without a line break this lies past the end and stops the loop.
        at = next + 1;
        ++reader.line;
        // Accepts files with CR LF line ends.
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        if (content.empty() || content.front() == '#')
            continue;
        const bool ok = content.front() == '[' ? reader.header(content) : reader.entry(content);
        if (!ok) {
            out = {};
            return false;
        }
    }
    // A section that does not occur at all is no error; its list stays empty.
    if (reader.section != Section::None && !reader.ended[int(reader.section)]) {
        reader.fail("the last section has no end line");
        out = {};
        return false;
    }
    return true;
}

std::span<const KtMenuItem> KtCoreFullMenu()
{
    return coreDefinitions().full;
}

std::span<const KtMenuItem> KtCoreBaseMenu()
{
    return coreDefinitions().base;
}

std::span<const KtMenuFallbackItem> KtCoreFallbackMenu()
{
    return coreDefinitions().fallback;
}
