#include "core/tables/KtMaterial.h"

#include <cmath>

#include "base/hv/HvLoad.h"
#include "base/hv/HvSave.h"
#include "geometry/primitives/KtGe.h"

namespace {

PfColorRef Ref(const KtColor& c)
{
    return static_cast<PfColorRef>(static_cast<unsigned long>(c));
}

// A percentage times 128, rounded as the geometry library rounds, kept
// within a byte (a value beyond it or not a number would not fit).
unsigned char ShininessOf(double percent)
{
    const double v = KtGe::Round(percent * 128.0, 0.5);
    if (!(v > 0.0))
        return 0;
    return v >= 255.0 ? 255 : static_cast<unsigned char>(v);
}

} // namespace

KtMaterial::KtMaterial(unsigned char shininess, const KtColor& specular, const KtColor& emissive)
    : m_shininess(shininess), m_specular(specular), m_emissive(emissive)
{
}

int KtMaterial::Type() const
{
    if (IsCOLOR())
        return kColor;
    if (IsTexture())
        return kTexture;
    if (IsFull())
        return kFull;
    return kPlain;
}

int KtMaterial::SetSpecularity(const KtColor& c)
{
    m_specular = c;
    return 1;
}

int KtMaterial::SetShininess(unsigned char shininess)
{
    m_shininess = shininess;
    return 1;
}

int KtMaterial::SetShininessPercent(double percent)
{
    m_shininess = ShininessOf(percent);
    return 1;
}

int KtMaterial::SetEmissivity(const KtColor& c)
{
    m_emissive = c;
    return 1;
}

void KtMaterial::SaveCommon(HvSave& save, int32_t kind) const
{
    save.WriteInt(kind);
    save.WriteByte(Shininess());
    save.WriteUInt(Ref(Specularity()));
    save.WriteUInt(Ref(Emissivity()));
}

int KtMaterial::Load_CAD3D(HvLoad& load)
{
    SetShininess(load.ReadByte());
    SetSpecularity(KtColor(load.ReadUInt()));
    SetEmissivity(KtColor(load.ReadUInt()));
    return -1;
}

KtMaterial* KtMaterial::LoadCreateMaterial(HvLoad& load)
{
    std::unique_ptr<KtMaterial> material;
    switch (load.ReadInt()) {
    case kColor:
        material = std::make_unique<KtMaterial_COLOR>();
        break;
    case kFull:
        material = std::make_unique<KtMaterial_Full>();
        break;
    case kTexture:
        material = std::make_unique<KtMaterial_Texture>();
        break;
    default:
        return nullptr;
    }
    material->Load_CAD3D(load);
    return material.release();
}

// ---- Colour -----------------------------------------------------------------------

KtMaterial_COLOR::KtMaterial_COLOR(int colour, unsigned char shininess, const KtColor& specular,
    const KtColor& emissive)
    : KtMaterial(shininess, specular, emissive), m_colour(colour)
{
}

void KtMaterial_COLOR::Save_CAD3D(HvSave& save) const
{
    SaveCommon(save, kColor);
    save.WriteInt(m_colour);
}

int KtMaterial_COLOR::Load_CAD3D(HvLoad& load)
{
    KtMaterial::Load_CAD3D(load);
    SetCOLOR(load.ReadInt());
    return -1;
}

// ---- Full ---------------------------------------------------------------------------

KtMaterial_Full::KtMaterial_Full(const KtColor& ambient, const KtColor& diffuse, const KtColor& specular,
    const KtColor& emissive, float shininessPercent)
    : KtMaterial(ShininessOf(shininessPercent), specular, emissive), m_ambient(ambient), m_diffuse(diffuse)
{
}

int KtMaterial_Full::SetAmbient(const KtColor& c)
{
    m_ambient = c;
    return 1;
}

int KtMaterial_Full::SetDiffuse(const KtColor& c)
{
    m_diffuse = c;
    return 1;
}

void KtMaterial_Full::Save_CAD3D(HvSave& save) const
{
    SaveCommon(save, kFull);
    save.WriteUInt(Ambient());
    save.WriteUInt(Diffuse());
}

int KtMaterial_Full::Load_CAD3D(HvLoad& load)
{
    KtMaterial::Load_CAD3D(load);
    SetAmbient(KtColor(load.ReadUInt()));
    SetDiffuse(KtColor(load.ReadUInt()));
    return -1;
}
