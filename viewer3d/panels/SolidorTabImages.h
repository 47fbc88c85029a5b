#pragma once
// The side panes' 16 x 16 tab pictures, drawn here on light grey (RGB 192,
// 192, 192) with that grey as their mask: bitmap 3010 holds the workspace
// bar's two (Properties, Objects), bitmap 4002 the content bar's seven.
#include <memory>

class wxImageList;

namespace solidor {

inline constexpr int kTabImagesWorkspace = 3010;
inline constexpr int kTabImagesContent = 4002;

// The picture count of a tab bitmap; 0 for an unknown id.
int TabImageCount(int bitmapId);
// The image list of a tab bitmap; empty for an unknown id.
std::unique_ptr<wxImageList> MakeTabImages(int bitmapId);

} // namespace solidor
