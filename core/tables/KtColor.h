#pragma once
// The drawing core's small colour value: red, green and blue as floats,
// nominally 0 to 1, with conversions to and from an RGB word (red in the low
// byte), a weighted mix of two RGB words and a hue-lightness-saturation view
// on a scale of 0 to 255.
#include <cstdint>

#include "platform/PfGdiTypes.h"

class KtColor {
public:
    // The orders a comparison may be asked for; no order compares yet.
    enum eOrder : int { kOrderNone = 0 };

    KtColor() = default;
    explicit KtColor(PfColorRef rgb) { Set(rgb); }
    KtColor(float red, float green, float blue) { Set(red, green, blue); }

    void Set(PfColorRef rgb);
    void Set(float red, float green, float blue);

    // Each component times 255 plus one half, truncated towards zero, kept
    // to its low eight bits.
    operator unsigned long() const;
    // The same rounding without the mask.
    int R() const;
    int G() const;
    int B() const;

    float operator[](int index) const;
    float& operator[](int index);

    // Answers the colour itself and its hue, lightness and saturation.
    const KtColor& GetHLS(int& hue, int& lightness, int& saturation) const;
    // Leaves the colour as it is: nothing converts back from the HLS view.
    void SetHLS(int hue, int lightness, int saturation);

    // weight times each channel of a plus (1 - weight) times that of b,
    // truncated, low eight bits.
    static PfColorRef Average(PfColorRef a, PfColorRef b, double weight);
    static void RGBtoHLS(PfColorRef rgb, unsigned char& hue, unsigned char& lightness, unsigned char& saturation);
    // No order is defined, so every pair compares equal (0).
    static int Compare(PfColorRef a, PfColorRef b, eOrder order);

private:
    float m_rgb[3] = {0.0f, 0.0f, 0.0f};
};

struct KtTblHls;
// The palette's sorting view of a colour, installed by the program's start
// (KtTblSetRgbToHls).
KtTblHls KtColorHls(PfColorRef rgb);
