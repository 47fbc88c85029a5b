#pragma once
// Shared lookups of the catalogue programs over object names and labour
// rates, and the catalogue connection of the shared settings.
#include <map>
#include <optional>
#include <string>

#include "util/sql/CSql.h"

// The name with white space trimmed, or empty when it holds nothing but
// punctuation and blanks.
std::string NormalizeName(std::string name);
// The name of an object to show, by kind and the ShowSymbolAs setting.
std::string GetObjectName(int kind, const std::string& common, const std::string& botanical, const std::string& spanish);
// The labour type and hourly rate of an object, its own or else its
// subcategory's; false after a database error.
bool GetRateAndType(int objectID, int& laborType, double& rate);
// The same on an open catalogue connection (a run of many lookups keeps its
// statements prepared).
bool GetRateAndType(CSqlConnection& catalogue, int objectID, int& laborType, double& rate);
// What a run of lookups over a catalogue that does not change meanwhile (one
// read transaction) has read of subcategories and labour rates already.
struct HvRateLookups {
    // An object's own RateID, LaborType and SubcategoryID.
    struct Object {
        bool found = false;
        std::optional<int> rateID, laborType, subcategoryID;
    };
    std::map<int, Object> objects;
    struct Subcategory {
        bool found = false;
        std::optional<int> laborType, rateID;
    };
    std::map<int, Subcategory> subcategories;
    std::map<int, std::optional<double>> rates; // none: no LaborRate row
};
// The same, each subcategory and rate read once for the run.
bool GetRateAndType(CSqlConnection& catalogue, int objectID, int& laborType, double& rate, HvRateLookups& run);
// The catalogue word of that Info kind and name in the user's language (the
// Locale setting), from Translation; the name itself when it has no text
// there. Throws the data layer's exception on a database error.
std::string GetCurrentLocaleString(CSqlConnection& catalogue, int kind, const std::string& name);
// The same on the catalogue of the shared settings; on a database error the
// error is shown, text is the name and the answer is false.
bool GetCurrentLocaleString(int kind, const std::string& name, std::string& text);
// A connection to the catalogue database named by the shared settings,
// opened; throws the data layer's exception when it cannot be opened.
CSqlConnection OpenCatalogueConnection();
