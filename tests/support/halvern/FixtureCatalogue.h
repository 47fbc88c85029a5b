#pragma once
// A catalogue made in code: objects spread over the delivered subcategories,
// with sizes and prices, climate zones, pictures and names in three languages.
#include <string>

class CSqlConnection;

struct FixtureCatalogue {
    int objects = 0;
    int firstObjectID = 0;
};

// Adds count objects to an open catalogue database in one transaction.
// Object i (from 0) is named CommonName(i) / BotanicalName(i), has
// 1 + i % 3 price rows, the first the default, and ListPrice 5 + i % 50.
FixtureCatalogue BuildFixtureCatalogue(CSqlConnection& object, int count);

std::string FixtureCommonName(int i);
std::string FixtureBotanicalName(int i);
// The climate-zone text of object i: one of four patterns.
std::string FixtureZones(int i);
