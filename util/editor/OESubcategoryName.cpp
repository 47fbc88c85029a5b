#include "util/editor/OESubcategoryName.h"

std::string DecodeNameSlashes(std::string_view text)
{
    static constexpr std::string_view kSlash = "%047";
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    for (size_t found; (found = text.find(kSlash, at)) != std::string_view::npos; at = found + kSlash.size()) {
        out.append(text.substr(at, found - at));
        out += '/';
    }
    out.append(text.substr(at));
    return out;
}

OESubcategoryName SplitSubcategoryName(std::string_view stored)
{
    OESubcategoryName name;
    const size_t slash = stored.find('/');
    if (slash == std::string_view::npos) {
        name.groupKey = std::string(stored);
        name.text = DecodeNameSlashes(stored);
        return name;
    }
    const std::string_view group = stored.substr(0, slash);
    const std::string_view rest = stored.substr(slash + 1);
    if (group.empty() || rest.empty()) {
        // An empty side would make a nameless group or a nameless node; the
        // name stands alone instead, without its edge slash.
        name.groupKey = std::string(group.empty() ? rest : group);
        name.text = DecodeNameSlashes(name.groupKey);
        return name;
    }
    name.grouped = true;
    name.groupKey = std::string(group);
    name.groupText = DecodeNameSlashes(group);
    name.text = DecodeNameSlashes(rest);
    return name;
}
