/*
 * Builds the display names of a catalogue object from texts it asks a caller's name source for,
 * either as a whole list or as one numbered form.
 */
#include "planner/app/LvObjectNames.h"

namespace {

constexpr int kKindCommon = 0;
constexpr int kKindBotanical = 1;
constexpr int kKindSpanish = 2;

// "%s (%s)" of the two names.
std::string Pair(const std::string& first, const std::string& second)
{
    return first + " (" + second + ")";
}

std::string Name(const LvObjectNameSource& names, int objectId, int kind)
{
    // Calling an empty std::function would throw, so a missing source yields empty names instead.
    return names ? names(objectId, kind) : std::string();
}

} // namespace

int LvObjectNameForms(const LvObjectNameSource& names, int objectId, std::vector<std::string>& list)
{
    list.clear();
    // Tested after the clear, so id -1 leaves no entries of an earlier object behind.
    if (objectId == -1)
        return 0;
    const std::string common = Name(names, objectId, kKindCommon);
    std::string botanical = Name(names, objectId, kKindBotanical);
    const std::string spanish = Name(names, objectId, kKindSpanish);
    if (!common.empty())
        list.push_back(common);
    // The common name stands in for a missing botanical one.
    if (botanical.empty())
        botanical = common;
    // With only a common name Oak, the list becomes Oak, Oak, Oak (Oak), Oak (Oak). Given a common
    // name, each entry's position equals its form number in LvObjectNameForm.
    if (!botanical.empty()) {
        list.push_back(botanical);
        list.push_back(Pair(common, botanical));
        list.push_back(Pair(botanical, common));
    }
    if (!spanish.empty()) {
        list.push_back(spanish);
        list.push_back(Pair(spanish, common));
    }
    return int(list.size());
}

std::string LvObjectNameForm(const LvObjectNameSource& names, int objectId, int form, const std::string& undefined)
{
    // Names are fetched afresh and nothing stands in for a missing one: form 1 without a botanical
    // name is empty.
    switch (form) {
    case 0: return Name(names, objectId, kKindCommon);
    case 1: return Name(names, objectId, kKindBotanical);
    case 2: return Pair(Name(names, objectId, kKindCommon), Name(names, objectId, kKindBotanical));
    case 3: return Pair(Name(names, objectId, kKindBotanical), Name(names, objectId, kKindCommon));
    case 4: return Name(names, objectId, kKindSpanish);
    case 5: return Pair(Name(names, objectId, kKindSpanish), Name(names, objectId, kKindCommon));
    default: return undefined;
    }
}
