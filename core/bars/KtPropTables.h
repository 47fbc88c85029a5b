#pragma once
// The drawing's tables a property names its value in: the lists of the
// entity properties sheet's rows and the values the property bar applies.

namespace KtPropTables {

inline constexpr int kTableLayer = 2;
inline constexpr int kTableColour = 7;
inline constexpr int kTableStyle = 9;
inline constexpr int kTableHatch = 10;
inline constexpr int kTableWidth = 21;
inline constexpr int kTablePalette = 30;
inline constexpr int kTablePattern = 36;

} // namespace KtPropTables
