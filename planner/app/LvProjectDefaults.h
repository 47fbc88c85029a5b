#pragma once
// The project defaults the planner keeps in the catalogue database: the
// fixed table of (section, key) pairs, numbered, whose stored values are
// texts, and their reading into the application's tool defaults. Every
// planner on the same database shares them.
#include <functional>
#include <span>
#include <string>

class HvDbObject;
class LvApp;

struct LvDefaultKey {
    const char* section;
    const char* key;
};

// The numbers of the keys other planner code stores by number.
enum LvDefaultKeyNumber : int {
    kLvDefaultMulchDepth = 40,
    kLvDefaultLegendOrder = 69,
    kLvDefaultIrrigationHead = 70,
    kLvDefaultIrrigationRadius = 71,
    kLvDefaultIrrigationOverlap = 72,
};

// All 73 keys, by number (0 to 72).
std::span<const LvDefaultKey> LvDefaultKeys();
// The key of number; null outside the table.
const LvDefaultKey* LvDefaultKeyOf(int number);

// The stored text of a key: true and text set when it is there.
using LvDefaultLookup = std::function<bool(const std::string& section, const std::string& key, std::string& text)>;

// Reads every key the application keeps into its fields. A missing key, or
// a number that does not read, leaves its field as it is; a text height,
// wall width, path width or soldier distance must be above 1e-6; the
// irrigation overlap is brought into 0 to 50.
void LvLoadDefaults(LvApp& app, const LvDefaultLookup& lookup);

// The catalogue's stored defaults as a lookup; a database that fails to
// answer is a missing key.
LvDefaultLookup LvCatalogueDefaults(HvDbObject& catalogue);

// Stores text under the key of number.
void StoreDefault(HvDbObject& catalogue, int number, const std::string& text);
