#pragma once
// A small picture window of the planner's start-up wizard: a picture (a
// PDF is turned into a PNG first) fitted to the window keeping its
// proportions and centred vertically when it is lower than the window.
// The window layer gives the control its client size and paints what
// PaintRect answers.
#include <string>

#include "core/landscape/LvBmp.h"
#include "core/render/KtViewTypes.h"

class LvCtlBmp {
public:
    LvCtlBmp() = default;

    // Loads file into the picture and fits it; false when the picture
    // cannot be loaded (a PDF that cannot be converted among them).
    bool Load(const std::string& file);
    // The picture's size becomes the client rectangle's, its proportions
    // kept.
    void FitToWindow();
    void SetClientSize(int width, int height);

    // The rectangle the picture is drawn into.
    CRect PaintRect() const;
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    const std::string& FileName() const { return m_file; }

    // The largest size of a width x height picture inside a client of
    // clientWidth x clientHeight with the same proportions; the client's
    // own size for an empty picture.
    static void FitSize(int width, int height, int clientWidth, int clientHeight, int& outWidth, int& outHeight);
    // The top of a picture of height in a client of clientHeight: centred
    // when the picture is lower than the client by more than 3 pixels.
    static int CentredTop(int height, int clientHeight);

private:
    LvBmp m_picture;
    std::string m_file;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_width = 0;
    int m_height = 0;
};
