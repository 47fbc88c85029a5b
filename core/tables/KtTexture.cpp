/*
 * Reads, writes and skips texture records, and keeps at most one counted reference per texture to
 * a shared picture. TakePicture gets the image from a drawing's table, and GivePicture returns it
 * under the stored file name and drawing. A loaded texture whose picture is not there yet waits in
 * one list shared by all textures, which KtTextureTakePendingPictures later goes through for the
 * active drawing.
 */
#include "core/tables/KtTexture.h"

#include <algorithm>
#include <vector>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "core/tables/KtImage.h"
#include "core/tables/KtTblDrawing.h"

namespace {

// Textures read while their picture was not yet in the drawing, with the
// drawing they were read for: only that drawing's image table gives it.
struct Waiting {
    KtTexture* texture;
    KtTblDrawing* drawing;
};

std::vector<Waiting>& Pending()
{
    static std::vector<Waiting> pending;
    return pending;
}

// The list holds plain pointers, so a texture destroyed while waiting has to leave it first. A
// texture that is not listed changes nothing.
void Forget(KtTexture* texture)
{
    auto& pending = Pending();
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                      [texture](const Waiting& w) { return w.texture == texture; }),
        pending.end());
}

} // namespace

KtTexture::KtTexture(const char* path) : KtContentItem(path) {}

// m_ownsReference is not copied and keeps its initial false; otherwise copy and original would
// both release the one reference.
KtTexture::KtTexture(const KtTexture& other)
    : KtContentItem(other), m_text2(other.m_text2), m_value1(other.m_value1), m_value2(other.m_value2),
      m_ambient(other.m_ambient), m_diffuse(other.m_diffuse), m_value3(other.m_value3), m_image(other.m_image),
      m_drawing(other.m_drawing), m_imageLife(other.m_imageLife)
{
    m_point[0] = other.m_point[0];
    m_point[1] = other.m_point[1];
}

KtTexture::~KtTexture()
{
    Forget(this);
    GivePicture();
}

bool KtTexture::TakePicture(KtTblDrawing* dwg)
{
    GivePicture();
    // Runs before the load is tried, so a failed attempt also leaves the list; Load_CAD3D then
    // adds the texture again.
    Forget(this);
    KtImage* image = KtImageLib::LoadImageA(m_fileName, dwg, 0);
    if (!image)
        return false;
    m_image = image;
    m_drawing = dwg;
    m_imageLife = image->LifeToken();
    m_ownsReference = true;
    return true;
}

void KtTexture::GivePicture()
{
    // An image deleted with its drawing's tables is not given back.
    if (m_ownsReference && !m_imageLife.expired())
        KtImageLib::ReleaseImage(m_fileName.c_str(), m_drawing, 0);
    m_ownsReference = false;
    m_image = nullptr;
    m_drawing = nullptr;
    m_imageLife.reset();
}

void KtTexture::Save_CAD3D(HvSave& save) const
{
    save.WriteString(m_fileName);
    save.WriteString(m_text2);
    save.WriteDouble(m_point[0]);
    save.WriteDouble(m_point[1]);
    save.WriteInt(m_value1);
    save.WriteInt(m_value2);
    save.WriteUInt(m_ambient);
    save.WriteUInt(m_diffuse);
    save.WriteInt(m_value3);
}

int KtTexture::Load_CAD3D(HvLoad& load)
{
    // Has to come before the name is read, because the release looks the image up by the old
    // m_fileName.
    GivePicture();
    m_fileName = load.ReadString();
    m_text2 = load.ReadString();
    m_point[0] = load.ReadDouble();
    m_point[1] = load.ReadDouble();
    m_value1 = load.ReadInt();
    m_value2 = load.ReadInt();
    m_ambient = load.ReadUInt();
    m_diffuse = load.ReadUInt();
    m_value3 = load.ReadInt();
    KtTblDrawing* dwg = KtTblDrawing::Active();
    if (!m_fileName.empty() && !TakePicture(dwg) && dwg)
        Pending().push_back({this, dwg});
    return -1;
}

void KtTexture::SkipRecord(HvLoad& load)
{
    load.ReadString();
    load.ReadString();
    load.ReadDouble();
    load.ReadDouble();
    // Two integers, two colours and the last integer, all 32 bits wide.
    for (int k = 0; k < 5; ++k)
        load.ReadUInt();
}

void KtTextureTakePendingPictures()
{
    KtTblDrawing* dwg = KtTblDrawing::Active();
    // A copy, because TakePicture erases from the list through Forget and would invalidate the
    // loop's iterators. Entries of other drawings stay waiting.
    const std::vector<Waiting> waiting = Pending();
    for (const Waiting& w : waiting)
        if (dwg && w.drawing == dwg)
            w.texture->TakePicture(dwg);
}

KtTblObject* KtTextureMake()
{
    return new KtTexture();
}
