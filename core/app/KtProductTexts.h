#pragma once
// The product texts a drawing file carries about the program that wrote it:
// the number type names, the release text, the product name, the processor,
// the platform and its version, and the maker's notice. The application sets
// them once while it starts; the file writers read them.
#include <string>

struct KtProductTexts {
    std::string floatType = "DOUBLE";
    std::string integerType = "SHORT";
    std::string releaseDate;     // the application's string 8559; empty before the start
    std::string productName;     // the application's product name; empty before the start
    std::string processor = "I386";
    std::string platform = "XP";
    std::string platformVersion = "XP";
    std::string notice;          // the maker's notice; empty before the start
};

// The texts as the start-up set them (before that: the fixed ones, the
// others empty).
const KtProductTexts& KtGetProductTexts();
void KtSetProductTexts(const KtProductTexts& texts);
// The maker's notice for a maker's name.
std::string KtMakerNotice(const std::string& maker);
