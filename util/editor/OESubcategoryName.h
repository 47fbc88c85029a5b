#pragma once
// How the catalogue trees read a subcategory's name: the part before the
// first "/" names a group under which the subcategory shows with the rest of
// its name; "%047" stands for a slash that belongs to the name.
#include <string>
#include <string_view>

struct OESubcategoryName {
    bool grouped = false;
    std::string groupKey;  // as stored, for comparing groups: the group part, or a plain name whole
    std::string groupText; // the group part as shown
    std::string text;      // the node's text as shown
};

// The split is made on the stored text, the "%047" turned into "/" after
// it. A "/" at either end names no group: the name shows without that slash.
OESubcategoryName SplitSubcategoryName(std::string_view stored);
// Every "%047" of the text as "/".
std::string DecodeNameSlashes(std::string_view text);
