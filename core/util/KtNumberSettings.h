#pragma once
// The program settings the utility layer reads, by their setting numbers;
// the settings layer above names its other settings the same way
// (core/settings/KtIniTable.h). The number formatting and parsing read theirs
// through KtNumberSetting, the one place that asks the program settings store.
#include <cstdint>

inline constexpr int kMeasurementSystem = 67;     // 1: U.S. customary units
inline constexpr int kDecimalChar = 68;           // character code of the decimal separator
inline constexpr int kSeparatorChar = 69;         // character code of the list separator
inline constexpr int kLeadingZero = 70;           // numbers below 1 show "0" first
inline constexpr int kMacroCaseSensitive = 78;    // kStrCmpMacroCase compares by case
inline constexpr int kDataCaseSensitive = 81;     // kStrCmpDataCase compares by case
inline constexpr int kEditBarPrecisionLoss = 92;  // bars show the drawing's precision

// The value of one of the settings above.
int32_t KtNumberSetting(int id);
