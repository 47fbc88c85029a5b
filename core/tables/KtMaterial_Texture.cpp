#include "core/tables/KtMaterial.h"

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "core/tables/KtTblDrawing.h"
#include "core/tables/KtTexture.h"

KtMaterial_Texture::KtMaterial_Texture(KtTexture* texture) : m_texture(texture)
{
    m_instance.SetNormal(AcGeVector3d(0.0, 0.0, 1.0));
    if (m_texture)
        m_texture->TakePicture(KtTblDrawing::Active());
}

KtMaterial_Texture::KtMaterial_Texture(const KtMaterial_Texture& other)
    : KtMaterial(other), m_instance(other.m_instance)
{
    if (!other.m_texture)
        return;
    m_owned = std::make_unique<KtTexture>(*other.m_texture);
    m_texture = m_owned.get();
    m_texture->TakePicture(KtTblDrawing::Active());
}

KtMaterial_Texture::~KtMaterial_Texture()
{
    DropTexture();
}

void KtMaterial_Texture::DropTexture()
{
    if (m_texture)
        m_texture->GivePicture();
    m_texture = nullptr;
    m_owned.reset();
}

PfColorRef KtMaterial_Texture::Ambient() const
{
    return m_texture ? m_texture->Ambient() : kNoTexture;
}

PfColorRef KtMaterial_Texture::Diffuse() const
{
    return m_texture ? m_texture->Diffuse() : kNoTexture;
}

void KtMaterial_Texture::TransformBy(const AcGeMatrix3d& m)
{
    m_instance.TransformBy(m);
}

void KtMaterial_Texture::Save_CAD3D(HvSave& save) const
{
    SaveCommon(save, kTexture);
    save.WriteInstance(m_instance);
    if (m_texture) {
        m_texture->Save_CAD3D(save);
    } else {
        // The record always carries an item so that it reads back whole.
        KtTexture().Save_CAD3D(save);
    }
}

int KtMaterial_Texture::Load_CAD3D(HvLoad& load)
{
    KtMaterial::Load_CAD3D(load);
    KtGeInstance placement = m_instance;
    load.ReadInstance(placement);
    auto texture = std::make_unique<KtTexture>();
    texture->Load_CAD3D(load);
    DropTexture();
    m_instance = placement;
    m_owned = std::move(texture);
    m_texture = m_owned.get();
    return -1;
}
