#pragma once
// How the catalogue's multi-valued object columns read: ClimateZones, Sun,
// FlowerSeason and FlowerColor hold InfoIDs joined by ",", and the panes show
// and take their texts joined by ",". Toolkit- and database-free, so that
// any stored or typed text can be tried on them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The InfoIDs of a stored list, in its order: each piece between commas
// gives its leading decimal number (blanks before it allowed); a piece that
// is empty, starts with no digit or names a number beyond an int is passed
// over.
std::vector<int> SplitInfoIds(std::string_view stored);
// The texts of a shown list: the pieces between commas, empty ones passed
// over; blanks stay part of a text.
std::vector<std::string> SplitInfoTexts(std::string_view shown);
// The pieces joined by ",".
std::string JoinInfoPieces(const std::vector<std::string>& pieces);

// The address the web site text opens: an http:// or https:// address
// (scheme in any case) as it stands, a bare host name (with an optional port
// and path) with "http://" before it; none for any other text (another
// scheme, blanks or control characters, an option such as "-n", nothing).
std::optional<std::string> WebAddressOf(std::string_view text);
