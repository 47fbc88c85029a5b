#pragma once
// The starter catalogue's tables as the generator reads them from
// resources/catalogue/ (the README there says what each column holds). The
// reader checks every field and stops at the first fault with the file, line
// and column named; nothing is written from tables that did not read whole.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace StarterCatalogue {

struct Category {
    int id = 0;
    std::string name;
    std::string displayName;
};

struct Subcategory {
    int id = 0;
    int categoryId = 0;
    std::string name;
    int library = -1;          // standard library number 0-32, -1 for none
    std::string plannerSlb;    // the library's file name without ".slb"
    std::string imageFolder;   // under the image folder
    int rateId = 0;
};

struct Object {
    int id = 0;
    int subcategoryId = 0;
    std::string drawing;       // one of the README's Drawing words
    std::string commonName;
    std::string botanicalName;
    std::string spanishName;
    std::string typicalHeight;
    std::string maximumHeight;
    std::string width;
    double planWidth = 0;      // inches on the plan
    std::vector<int> zones;    // 1-10
    std::string flowerColor;
    std::string flowerSeason;
    std::string sun;
    std::string color;
    std::string soil;
    std::string classification;
    int growthSpeed = 0;
    uint32_t foliageRgb = 0;   // 0xRRGGBB
    bool hasFlower = false;
    uint32_t flowerRgb = 0;    // 0xRRGGBB, when hasFlower
    std::string description;
    std::string careInformation;

    // Where the row was read ("objects-plants.tsv", its line), so that a
    // later check of a derived value can name the row.
    std::string file;
    int line = 0;
};

struct Price {
    int objectId = 0;
    std::string sku;
    std::string sizeOrUnit;
    bool isDefault = false;
    double listPrice = 0;
    double cost = 0;
    double installation = 0;
    double laborHours = 0;
};

struct PolyType {
    int id = 0;
    std::string group;
    std::string subcategoryList;
};

struct LaborRate {
    int id = 0;
    std::string description;
    double rate = 0;
};

struct Light {
    int objectId = 0;
    std::string type;
    double watts = 0;
    double lumens = 0;
    double beamAngle = 0;
};

struct Head {
    int objectId = 0;
    double throwFeet = 0;
    double flowGpm = 0;
    int arc = 0;
};

struct Tables {
    std::vector<Category> categories;
    std::vector<Subcategory> subcategories;
    std::vector<Object> objects;       // in ObjectID order
    std::vector<Price> prices;         // in the files' order
    std::vector<PolyType> polyTypes;
    std::vector<LaborRate> laborRates;
    std::vector<Light> lights;
    std::vector<Head> heads;

    const Subcategory* FindSubcategory(int id) const;
    const Object* FindObject(int id) const;
    const Light* FindLight(int objectId) const;
    const Head* FindHead(int objectId) const;

    // "file:line:column: " of a column of an object's row, column as its
    // header names it, for the messages of the checks made after reading.
    std::string Where(const Object& object, const char* column) const;
    // The header of every table file read, by file name.
    std::map<std::string, std::vector<std::string>> headers;
};

// A picture file the generator wrote, and the rows the databases keep of it.
struct Picture {
    int objectId = 0;
    std::string fileName;              // inside the subcategory's image folder
    int index = 1;                     // 1 the default
    std::vector<uint8_t> thumbnail;    // the Thumbnail cell, empty for null
    std::vector<uint8_t> bigThumbnail; // the BigThumbnail cell, empty for null
};

// The render images of one object, file names inside the render folder.
struct Render {
    int objectId = 0;
    std::string hand;
    std::string pastel;
    std::string waterColor;
    std::string photo;
};

// Where a symbol went: its library number and its index in that library.
struct SymbolPlace {
    int objectId = 0;
    int library = -1;
    int index = -1;
    double widthInches = 0;
    double lengthInches = 0;
};

// Reads every table of folder into out (objects-*.tsv and prices-*.tsv in
// the order of their names). False, with "file:line:column: what" in error
// (the column as its header names it), at the first fault; out then holds
// nothing to write from.
bool ReadTables(const std::string& folder, Tables& out, std::string& error);

// Reads the text of one table file, named as in the folder ("categories.tsv",
// "objects-plants.tsv"), into into. The rows it refers to must be read
// already: categories and labour rates before subcategories, subcategories
// before objects and poly types, objects before prices, lights and heads.
// False, with the place in error, at the first fault.
bool ReadTableText(const std::string& fileName, std::string_view text, Tables& into, std::string& error);

// The checks over the tables read whole: every object has prices, exactly
// one of them the default, and no botanical name is there twice.
bool CheckTables(const Tables& tables, std::string& error);

// The file name, without ".slb", of the standard library number (0-32);
// empty for any other number.
std::string StandardLibraryName(int library);

} // namespace StarterCatalogue
