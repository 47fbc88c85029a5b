#pragma once
// A drawing rendered into a picture of a chosen size and saved as BMP, JPEG,
// GIF, TIFF or PNG: the work behind the picture export filters, and their
// Export Options dialogs (148 for JPEG, 149 for the others).
#include <string>

#include "core/render/KtBitmap.h"

class KtDwg;

// A picture size in pixels.
struct KtImageSize {
    int cx = 0;
    int cy = 0;
};
class KtView;
class PfWindow;

inline constexpr int kDlgImageExportJpeg = 148;
inline constexpr int kDlgImageExportOptions = 149;
inline constexpr int kFilterJpgExportId = 45;

inline constexpr int kImageQualityLow = 3882;
inline constexpr int kImageQualityMedium = 3883;
inline constexpr int kImageQualityHigh = 3884;
inline constexpr int kImageWindowSize = 3885;
inline constexpr int kImageSelectSize = 3886;
inline constexpr int kImageWidth = 3880;
inline constexpr int kImageHeight = 3881;
inline constexpr int kImageKeepProportional = 3887;
inline constexpr int kImageViewCurrent = 3888;
inline constexpr int kImageViewExtent = 3889;
inline constexpr int kImageViewMarquee = 3890;
inline constexpr int kImageColour = 3891;
inline constexpr int kImageIncludePage = 3892;
inline constexpr int kImageWidthLabel = 3893;
inline constexpr int kImageHeightLabel = 3894;
// The code of a Command (its high word) an edit field sends when it loses
// the focus.
inline constexpr int kDlgCodeKillFocus = 0x200;
// The text of the colour list's first entry.
inline constexpr const char* kImageColourStandard = "Standard";

// The largest picture the imaging layer makes: each side at most 32767
// pixels and at most 2^26 pixels in all.
inline constexpr int kImageMaxSide = 32767;
inline constexpr long long kImageMaxPixels = 1LL << 26;

// Height for width (and width for height) in the proportions r (the view
// window's width / height x 1000, truncated), rounded as (10 v + 5) / 10.
int ImageExportHeightFor(int width, int r);
int ImageExportWidthFor(int height, int r);

// The size of the current view window's device rectangle; 0 x 0 without one.
KtImageSize ImageExportWindowSize();
// The picture size of settings 325 and 326 (the view window's when either
// is below 1), brought within the imaging layer's limits keeping its
// proportions.
KtImageSize ImageExportSize();

// A view of the drawing (the caller deletes it) showing the box settings
// 327 and selection choose over (0, 0) to size.
KtView* CreateViewForSaveAs(KtDwg* drawing, KtImageSize& size, bool selection);
// The drawing rendered through view into a DIB of size; null when it could
// not be made.
KtDib CreateDibForDrawing(KtDwg* drawing, KtImageSize size, KtView* view);
// CreateViewForSaveAs and CreateDibForDrawing.
KtDib CreateDibForSaveAsImage(KtDwg* drawing, bool selection);

// Renders the drawing and saves it as type (KtBitmap::SaveAsType, another
// value as BMP). False without a drawing or picture, and after a failed
// save, which has said "Cannot create file" with the path once and left an
// old file as it was.
bool SaveDrawingAs(KtDwg* drawing, int type, const char* path, bool selection);
// The same without a message: false with the reason in errorText.
bool SaveDrawingAsQuiet(KtDwg* drawing, int type, const char* path, bool selection, std::string* errorText);

// A new empty file only the user can read, in the temporary folder, its name
// ending in suffix (".jpg"): where a picture of the drawing is made for a
// moment. Empty when none could be made; the caller removes it.
std::string ImageExportTempFile(const char* suffix);

// The Export Options dialog of the picture filter filterId (148 for the
// JPEG filter, 149 for the others) over parent. Always true.
bool CAD_ImageExportOptions(PfWindow* parent, int filterId);

// Asks for a picture file with the program's Open File dialog ("Open Picture
// File"); true with the chosen path, false when cancelled.
bool SelectImagefile(std::string& path);

// The picture export filters write through this code once installed.
void ImageExportInstall();
void ImageExportRemove();
