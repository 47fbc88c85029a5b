#pragma once
// The program settings that number formatting and parsing read, by their
// setting numbers. Every read goes through KtNumberSetting, the one place that
// asks the program settings store.
#include <cstdint>

inline constexpr int KT_SETTING_MEASUREMENT_SYSTEM = 67;     // 1: U.S. customary units
inline constexpr int KT_SETTING_DECIMAL_CHAR = 68;           // character code of the decimal separator
inline constexpr int KT_SETTING_SEPARATOR_CHAR = 69;         // character code of the list separator
inline constexpr int KT_SETTING_LEADING_ZERO = 70;           // numbers below 1 show "0" first
inline constexpr int KT_SETTING_EDIT_BAR_PRECISION_LOSS = 92; // bars show the drawing's precision

// The value of one of the settings above.
int32_t KtNumberSetting(int id);
