#pragma once
// The starter catalogue's pictures as drawings made by code from an object's
// row: what its Drawing word draws, in its FoliageRGB and FlowerRGB, upright
// for the picture and from above for the render images.
#include <cstdint>
#include <string>

#include "platform/PfImage.h"
#include "tools/catalogue/StarterTables.h"

namespace StarterCatalogue {

// How a drawing is painted: the full colours, an ink outline, soft light
// colours, translucent washes.
enum class DrawingLook { Photo, Hand, Pastel, WaterColor };

// What an upright picture shows: a plant in its proportions, a swatch of a
// material seen at a slant (a fixed shape), a product in its proportions.
enum class DrawingShape { Plant, Swatch, Product };

struct DrawingKind {
    const char* word;
    DrawingShape shape;
    // Width over height when the row gives no sizes or the picture does not
    // follow them.
    double aspect;
    // Whether the picture takes its proportions from the row's Width and
    // height: plants and products do; swatches, and irrigation parts whose
    // Width is a throw or a length, do not.
    bool proportional;
};

// The kind of a Drawing word; null for a word the drawings do not know.
const DrawingKind* FindDrawing(const std::string& word);

// The object upright in a width x height picture, transparent around it.
// Transparent pixels are white with alpha 0 and no drawn pixel is pure white.
PfImage DrawPicture(const Object& object, const Head* head, int width, int height);
// The object seen from above in a side x side picture, in the look.
PfImage DrawRender(const Object& object, const Head* head, DrawingLook look, int side);

} // namespace StarterCatalogue
