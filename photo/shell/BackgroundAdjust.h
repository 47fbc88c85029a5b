#pragma once
// The rules of the background image dialog that need no window: the four
// values and their ranges, the adjusted picture recomputed from the
// unchanged one, and the size a background is fitted to on the screen.
#include <memory>
#include <string>

#include "platform/PfBitmap.h"
#include "platform/PfGdiTypes.h"

namespace pictavo {

// The adjustments in the dialog's order, with their ranges.
enum class BackgroundValue { Brightness, Contrast, Sharpness, Colour };
struct BackgroundRange {
    int low;
    int high;
};
BackgroundRange BackgroundValueRange(BackgroundValue value);
// A value brought into its range.
int ClampBackgroundValue(BackgroundValue value, long long typed);

struct CBackgroundValues {
    int brightness = 0; // -100..100
    int contrast = 0;   // -100..100
    int sharpness = 0;  // 0..3
    int colour = 0;     // 0..25
    bool AnySet() const { return brightness != 0 || contrast != 0 || sharpness != 0 || colour != 0; }
    int& operator[](BackgroundValue value);
};

// A 24-bit copy of the unchanged picture with the adjustments in order:
// brightness, contrast, sharpness, colour (saturation 1 + colour x 0.1);
// null when the copy cannot be made.
std::unique_ptr<PfBitmap> AdjustBackground(const PfBitmap& unchanged, const CBackgroundValues& values);

// The size a width x height background takes to fit inside 95 % of the
// screen, proportions kept (rounded to the nearest pixel, never below one);
// the size itself when it already fits.
tagSIZE BackgroundFitSize(int width, int height, int screenWidth, int screenHeight);

} // namespace pictavo
