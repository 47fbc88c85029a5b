#pragma once
// What dragging a content entry settles before any window: where the drag
// picture hangs on the pointer.

namespace pictavo {

// The point of the drag picture that sits under the pointer: (s / 2 + 10, s)
// for thumbnails of size s, (16, 33) in list style whatever the size.
struct CDragHotSpot {
    int x = 0;
    int y = 0;
};
CDragHotSpot DragHotSpot(int thumbnailSize, bool listStyle);

} // namespace pictavo
