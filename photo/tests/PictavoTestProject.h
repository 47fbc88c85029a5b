#pragma once
// The project the window tests on the built image editor open: a photo of
// one colour with three pictures over it, the last two grouped (four rows in
// the object list), and how much of a window shows a colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CLumoraShapes.h"
#include "photo/view/CDocView.h"
#include "tests/support/xinput/PfXInput.h"

inline constexpr int kPictavoPhotoWidth = 800, kPictavoPhotoHeight = 600;

inline std::unique_ptr<PfBitmap> PictavoFilledBitmap(int w, int h, PfColor colour)
{
    auto b = PfBitmap::Create(w, h, PfPixelFormat::Rgb24);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            b->SetPixel(x, y, colour);
    return b;
}

// A catalogue picture filled with a shade of red, named after its object.
inline CLumoraImage* PictavoRedPicture(const tagRECT& r, std::uint8_t red, int objectId)
{
    auto* c = new CLumoraImage(r);
    c->SetOutlined(false);
    c->m_nKind = 4;
    c->m_bObjectPicture = 1;
    c->m_objectData.ObjectID = objectId;
    c->m_objectData.CommonName = "Shrub " + std::to_string(objectId);
    c->SetPicture(PictavoFilledBitmap(r.right - r.left, r.bottom - r.top, PfColor::Rgb(red, 30, 30)));
    return c;
}

// A project of photo alone, saved at path; the project's dimension, which
// the page takes from the photo's size, in dimension.
inline bool WritePictavoPhotoProject(const std::string& path, const PfBitmap& photo, int* dimension = nullptr)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    doc.OnNewDocument();
    view.SetBackgroundPicture(&photo);
    doc.UpdatePageSize();
    if (dimension)
        *dimension = view.m_projectDimension;
    return doc.OnSaveDocument(path);
}

// The photo of the given colour, pictures of red 200, 150 and 100 (objects
// 1301 to 1303), the last two grouped; saved at path.
inline void WritePictavoThreePictureProject(const std::string& path, PfColor photoColour)
{
    CLumoraEngineDoc doc;
    CDocView view(&doc);
    doc.OnNewDocument();
    const std::unique_ptr<PfBitmap> photo = PictavoFilledBitmap(kPictavoPhotoWidth, kPictavoPhotoHeight, photoColour);
    view.SetBackgroundPicture(photo.get());
    doc.UpdatePageSize();
    doc.AddComponent(PictavoRedPicture({100, 100, 220, 200}, 200, 1301));
    CLumoraImage* second = PictavoRedPicture({300, 150, 380, 260}, 150, 1302);
    CLumoraImage* third = PictavoRedPicture({420, 180, 520, 300}, 100, 1303);
    doc.AddComponent(second);
    doc.AddComponent(third);
    auto* group = new CLumoraGroup(tagRECT{300, 150, 520, 300});
    group->AddMember(second);
    group->AddMember(third);
    doc.AddComponent(group);
    ASSERT_TRUE(doc.OnSaveDocument(path)) << path;
}

// How many of every other pixel of every other row lie within 8 of colour
// in each channel.
inline int PictavoCountNear(const PfImage& shot, PfColor colour)
{
    int n = 0;
    for (int y = 0; y < shot.Height(); y += 2)
        for (int x = 0; x < shot.Width(); x += 2) {
            const PfRgba p = shot.Pixel(x, y);
            n += std::abs(p.r - colour.R()) <= 8 && std::abs(p.g - colour.G()) <= 8 && std::abs(p.b - colour.B()) <= 8;
        }
    return n;
}
