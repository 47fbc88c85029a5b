#pragma once
// The content items that texture, 3D bitmap and decal rows own, each made
// from a picture file's path. A texture item also carries the colours a
// texture material answers and takes its picture from a drawing's image
// table, keeping the shared image.
#include <cstdint>
#include <memory>
#include <string>

#include "core/tables/KtTblObject.h"
#include "platform/PfGdiTypes.h"

class HvLoad;
class HvSave;
class KtImage;
class KtTblDrawing;

// A content item: its file name is its first text.
class KtContentItem : public KtTblObject {
public:
    explicit KtContentItem(const char* path = nullptr) : m_fileName(path ? path : "") {}
    const std::string& FileName() const { return m_fileName; }
    void SetFileName(const std::string& name) { m_fileName = name; }
    virtual const char* TypeName() const = 0;

protected:
    std::string m_fileName;
};

class Kt3DBitmap : public KtContentItem {
public:
    explicit Kt3DBitmap(const char* path = nullptr) : KtContentItem(path) {}
    const char* TypeName() const override { return "3DBitmap"; }
};

class KtDecal : public Kt3DBitmap {
public:
    explicit KtDecal(const char* path = nullptr) : Kt3DBitmap(path) {}
    const char* TypeName() const override { return "Decal"; }
};

class KtTexture : public KtContentItem {
public:
    static constexpr PfColorRef kDefaultColor = 0x00008080;

    explicit KtTexture(const char* path = nullptr);
    // Copies the colours, the other fields and the image pointer; the copy
    // holds no reference of its own until it takes its picture.
    KtTexture(const KtTexture& other);
    KtTexture& operator=(const KtTexture&) = delete;
    // Gives back a picture it still holds while the image lives.
    ~KtTexture() override;

    const char* TypeName() const override { return "Texture"; }

    PfColorRef Ambient() const { return m_ambient; }
    PfColorRef Diffuse() const { return m_diffuse; }
    void SetAmbient(PfColorRef rgb) { m_ambient = rgb; }
    void SetDiffuse(PfColorRef rgb) { m_diffuse = rgb; }
    // None once the image is gone with its drawing's tables.
    KtImage* Image() const { return m_imageLife.expired() ? nullptr : m_image; }

    // Takes the picture of the file from dwg's image table (one reference);
    // false when there is none. A held reference is given back first.
    bool TakePicture(KtTblDrawing* dwg);
    // Gives the picture back and forgets the image.
    void GivePicture();

    // The record: file name, second text, 2D point, two 32-bit integers,
    // ambient, diffuse, a 32-bit integer.
    void Save_CAD3D(HvSave& save) const;
    // Reads the record, then takes its picture from the active drawing; a
    // texture that finds none waits for the drawing's image table to be read.
    int Load_CAD3D(HvLoad& load);
    // Reads a texture record and keeps nothing of it.
    static void SkipRecord(HvLoad& load);

private:
    std::string m_text2;
    double m_point[2] = {0.0, 0.0};
    int32_t m_value1 = 0;
    int32_t m_value2 = 0;
    PfColorRef m_ambient = kDefaultColor;
    PfColorRef m_diffuse = kDefaultColor;
    int32_t m_value3 = 0;
    KtImage* m_image = nullptr;
    KtTblDrawing* m_drawing = nullptr;
    std::weak_ptr<void> m_imageLife;
    bool m_ownsReference = false;
};

// Textures read for the active drawing before its image table take their
// pictures from it now; called once the image table block is read.
void KtTextureTakePendingPictures();

// A new texture item with its defaults, for the "Default" row of the
// texture table (the row maker the program's start installs).
KtTblObject* KtTextureMake();
