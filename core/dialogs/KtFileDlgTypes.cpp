#include "core/dialogs/KtFileDlgTypes.h"

#include <algorithm>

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
    const auto all = KtFileExtensions(list);
    return all.empty() ? std::string() : all.front();
}

std::string withExtension(const std::string& name, const std::string& extension)
{
    return extension.empty() ? name : name + "." + extension;
}

} // namespace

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
        if (!services.GetFilter(i, filter) || kind < 0 || kind > 31 || !(filter.kindMask & (1u << kind)))
            continue;
        if (filter.flags & kFilterHidden)
            continue;
        const bool offered = open ? filter.SupportImport() && (filter.flags & kFilterReads)
                                  : filter.SupportExport() && (filter.flags & kFilterWrites);
        if (!offered)
            continue;
        if (types.size() == kFileDlgMaxTypes) {
            overflow = true;
            break;
        }
        types.push_back({i, open ? filter.GetImportName() : filter.GetExportName(), KtFileExtensionList(filter.patterns)});
    }
    std::stable_sort(types.begin(), types.end(),
        [](const KtFileType& a, const KtFileType& b) { return a.name < b.name; });
    if (overflow)
        CAD_MsgBox(nullptr, 0, kMsgErrorBox, kMsgIdLiteral,
            Kt_LoadString(Kt2_Module(), kKt2IdsFileTooManyTypes).c_str());
    return !overflow;
}

std::string KtFileTypeLabel(const KtFileType& type)
{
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
    for (const KtFileType& t : types)
        known = known || (!extension.empty() && listHas(t.extensions, extension));
    if (extension.empty() || known)
        return withExtension(dot == std::string::npos ? base : base.substr(0, dot), first);
    return withExtension(base, first);
}

std::string KtFileDlgSaveName(const std::string& name, const std::string& list)
{
    const size_t dot = extensionDot(name);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (!extension.empty() && listHas(list, extension))
        return name;
    // A name ending in "." has no extension: the dot is not doubled.
    const std::string stem = !name.empty() && name.back() == '.' ? name.substr(0, name.size() - 1) : name;
    return withExtension(stem, firstOf(list));
}

std::string KtFileDlgOpenName(const std::string& name, const std::string& list,
    const std::function<bool(const std::string&)>& exists)
{
    if (exists(name))
        return name;
    for (const std::string& e : KtFileExtensions(list))
        if (exists(withExtension(name, e)))
            return withExtension(name, e);
    return name;
}
