#pragma once
// The user's custom drawing scales: numbered subkeys of "Scales\Custom" below
// the program key, each with a "Name" and a "Factor" (paper length per world
// length). The factor is written as the shortest text that reads back as the
// same double; a factor kept as an 8-byte binary value is read too. Every
// reader of the list goes through here, so that all of them agree on what a
// damaged entry means.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KtCustomScales {

inline constexpr const char* kKey = "Scales\\Custom";
inline constexpr int kCapacity = 1024;
// A usable factor lies strictly between these: outside them a split of the
// scale into paper and world lengths overflows or loses every digit.
inline constexpr double kSmallestFactor = 1e-12;
inline constexpr double kLargestFactor = 1e12;

struct Entry {
    std::string subkey; // the subkey's own name ("0", "1", ...)
    std::string name;   // its "Name", or the subkey name when it has none
    std::optional<double> factor; // none when "Factor" is missing or unusable
};

// The entries in the store's enumeration order (the order of the combined
// scale index); empty when the key does not exist.
std::vector<Entry> List();
// The factor a "Factor" text stands for: a finite number written in the C
// locale's form, nothing after it, within the usable range.
std::optional<double> ParseFactor(std::string_view text);
// The factor of one subkey.
std::optional<double> ReadFactor(const std::string& subkey);
// The text a factor is stored as.
std::string FormatFactor(double factor);
// Writes "Factor" of the subkey numbered number; false when the store refuses.
bool WriteFactor(int number, double factor);

} // namespace KtCustomScales
