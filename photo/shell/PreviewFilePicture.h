#pragma once
// What the image editor's file dialog shows for the selected file: the
// thumbnail stored in a project file or its backup, or any other file as a
// picture, fitted into the preview area. Needs no window.
#include <memory>
#include <string>

#include "platform/PfBitmap.h"

namespace pictavo {

// The largest picture file the preview reads into memory.
inline constexpr std::uint64_t kPreviewMaxFileBytes = std::uint64_t(1) << 28;

// A width x height picture on face with the file's picture fitted inside,
// proportions kept: for a name ending in "vdp" or "vdb" (any case) the
// project's stored thumbnail, and *fromProject is set; for any other name a
// regular file that decodes as a picture (a large JPEG is decoded already
// scaled down). Null when there is nothing to show: no such regular file,
// no readable picture, an empty picture or an area without pixels.
std::unique_ptr<PfBitmap> PreviewFilePicture(const std::string& path, int width, int height, PfColor face,
                                             bool* fromProject = nullptr);

} // namespace pictavo
