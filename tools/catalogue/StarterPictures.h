#pragma once
// The starter catalogue's pictures, drawn by code from each object's row:
// its picture for the image editor (an upright view, transparent around the
// object) and its render images for the planner's drawing styles (a view
// from above in four looks).
//
// Picture files: PNG, 8-bit RGBA, 512 pixels high, as wide as the object's
// Width over its TypicalHeight gives (kept within 0.5 to 2.5 times the
// height; materials are swatches of a fixed 3:2), in the subcategory's image
// folder under the name "P" + the object id in four digits + ".png".
// Transparent pixels are white with alpha 0 and no opaque pixel is pure
// white, so that readers keying on white see the same outline as readers of
// the alpha channel.
//
// Thumbnails: the Thumbnail and BigThumbnail cells stay null, as for every
// new picture row. They are caches that each program makes from the picture
// file at its own size the first time it shows the picture (the image
// editor's list at its thumbnail size, the catalogue editor 75 x 75, the
// reports 200 x 200) and keeps in the row.
//
// Render images: 256 x 256 PNG with alpha, transparent white around the
// object, one a style in the style's folder of the render folder ("Hand",
// "Pastel", "WaterColor", "Photo"), named by the style's prefix ("HD",
// "PA", "WC", "PH") and the object id in four digits + ".png", so that the
// four names of an object differ in their first two characters only.
#include <string>
#include <vector>

#include "tools/catalogue/StarterTables.h"

namespace StarterCatalogue {

// The pixel size of an object's picture.
struct PictureSize {
    int width = 0;
    int height = 0;
};

constexpr int kPictureHeight = 512;
// A Width over TypicalHeight that asks for a picture wider than this is no
// size a nursery writes; the table is wrong.
constexpr int kMaxPictureAspectWidth = 16384;
constexpr int kRenderSide = 256;

// A nursery size ("6'", "15-20'", "18\"", "1'6\"", "2 3/8\"", "4\" x 8\"")
// in inches: a range gives its middle, a second dimension after "x" is not
// read, a number without a unit is in inches. False for text that is no size.
bool ParseNurserySize(const std::string& text, double& inches);

// The picture size of one object; false with error naming the row and the
// column when its sizes give a picture 0 pixels wide or one beyond
// kMaxPictureAspectWidth.
bool PictureSizeOf(const Tables& tables, const Object& object, PictureSize& size, std::string& error);

// Every object's picture size, before anything is written; false at the
// first object whose size cannot be.
bool CheckPictureSizes(const Tables& tables, std::string& error);

// Draws and writes every object's picture into imageFolder/<its
// subcategory's ImageFolder>/ and its render images into renderFolder/<style
// folder>/, and fills one Picture (index 1, no thumbnails) and one Render row
// an object. False with error naming the object or the file at the first
// that cannot be made or written; the sizes are checked before the first
// file is written.
bool WritePictures(const Tables& tables, const std::string& imageFolder, const std::string& renderFolder,
    std::vector<Picture>& pictures, std::vector<Render>& renders, std::string& error);

// The render styles as the Render columns and their folders name them.
struct RenderStyle {
    const char* folder;
    const char* prefix;
};
constexpr RenderStyle kRenderStyles[4] = {{"Hand", "HD"}, {"Pastel", "PA"}, {"WaterColor", "WC"}, {"Photo", "PH"}};

} // namespace StarterCatalogue
