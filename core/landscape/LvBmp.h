#pragma once
// The landscape programs' reusable image object, which the rendered symbol
// styles load, turn, fade and draw. The rendered styles are not built yet:
// until they are, the image holds no picture and draws nothing.
class LvBmp {
public:
    // Whether a picture is loaded.
    bool isImage() const { return false; }
    int Width() const { return 0; }
    int Height() const { return 0; }
};
