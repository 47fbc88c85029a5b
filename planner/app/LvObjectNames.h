#pragma once
// The forms in which the annotation dialogs and the call-out name a
// catalogue object: its common, botanical and Spanish names alone and in
// pairs, the second name in parentheses.
#include <functional>
#include <string>
#include <vector>

// The names of a catalogue object by kind: 0 common, 1 botanical, 2 Spanish.
using LvObjectNameSource = std::function<std::string(int objectId, int kind)>;

// Every form of the names of objectId that has text, in the order the
// dialogs list them; list is emptied first. None for id -1. The count.
int LvObjectNameForms(const LvObjectNameSource& names, int objectId, std::vector<std::string>& list);

// Form 0 common, 1 botanical, 2 common (botanical), 3 botanical (common),
// 4 Spanish, 5 Spanish (common); any other form gives undefined.
std::string LvObjectNameForm(const LvObjectNameSource& names, int objectId, int form, const std::string& undefined);
