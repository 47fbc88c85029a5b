#pragma once
// How the surfaces of a 3D entity or a hedron face are lit and coloured: a
// colour of the colour table (or the entity's pen), explicit colour terms,
// or a picture texture placed on the surface. Materials are written inline
// by their holder and made again from their record by LoadCreateMaterial.
#include <cstdint>
#include <memory>

#include "core/tables/KtColor.h"
#include "core/tables/KtTblObject.h"
#include "core/tables/KtTexture.h"
#include "geometry/hedron/KtGeMaterial.h"
#include "geometry/primitives/KtGeInstance.h"


class KtMaterial : public KtGeMaterial, public KtTblObject {
public:
    enum eType : int { kPlain = 0, kColor = 1, kFull = 2, kTexture = 3 };

    KtMaterial() = default;
    KtMaterial(const KtMaterial& other) = default;
    KtMaterial(unsigned char shininess, const KtColor& specular, const KtColor& emissive);
    KtMaterial& operator=(const KtMaterial&) = delete;
    ~KtMaterial() override = default;

    KtMaterial* Copy() const override = 0;
    virtual int IsTexture() const { return 0; }
    virtual int IsCOLOR() const { return 0; }
    virtual int IsFull() const { return 0; }
    virtual int Type() const;
    virtual int UsesPEN() const { return 0; }
    virtual PfColorRef Ambient() const { return 0xFFFFFF; }
    virtual KtColor AmbientColor() const { return KtColor(1.0f, 1.0f, 1.0f); }
    virtual int SetAmbient(const KtColor&) { return 0; }
    virtual PfColorRef Diffuse() const { return 0xFFFFFF; }
    virtual KtColor DiffuseColor() const { return KtColor(1.0f, 1.0f, 1.0f); }
    virtual int SetDiffuse(const KtColor&) { return 0; }
    virtual KtColor Specularity() const { return m_specular; }
    virtual int SetSpecularity(const KtColor& c);
    virtual int SetShininess(unsigned char shininess);
    // Stores the percentage times 128, rounded; 0 to 255.
    virtual int SetShininessPercent(double percent);
    virtual unsigned char Shininess() const { return m_shininess; }
    virtual double ShininessPercent() const { return m_shininess / 128.0; }
    virtual KtColor Emissivity() const { return m_emissive; }
    virtual int SetEmissivity(const KtColor& c);
    // Nothing of the base follows the surface.
    void TransformBy(const AcGeMatrix3d&) override {}

    void Save_CAD3D(HvSave& save) const override = 0;
    virtual int Load_CAD3D(HvLoad& load);

    // A new material of the record's kind, none for a kind other than 1 to 3
    // (the stream then stands after the kind word).
    static KtMaterial* LoadCreateMaterial(HvLoad& load);

protected:
    void SaveCommon(HvSave& save, int32_t kind) const;

private:
    unsigned char m_shininess = 0;
    KtColor m_specular;
    KtColor m_emissive;
};

class KtMaterial_COLOR : public KtMaterial {
public:
    KtMaterial_COLOR() = default;
    KtMaterial_COLOR(const KtMaterial_COLOR&) = default;
    KtMaterial_COLOR(int colour, unsigned char shininess, const KtColor& specular, const KtColor& emissive);

    KtMaterial_COLOR* Copy() const override { return new KtMaterial_COLOR(*this); }
    int IsCOLOR() const override { return 1; }
    int UsesPEN() const override { return m_colour < 0 ? 1 : 0; }
    int COLOR() const { return m_colour; }
    void SetCOLOR(int colour) { m_colour = colour; }

    void Save_CAD3D(HvSave& save) const override;
    int Load_CAD3D(HvLoad& load) override;

private:
    int32_t m_colour = 0;
};

class KtMaterial_Full : public KtMaterial {
public:
    KtMaterial_Full() = default;
    KtMaterial_Full(const KtMaterial_Full&) = default;
    KtMaterial_Full(const KtColor& ambient, const KtColor& diffuse, const KtColor& specular, const KtColor& emissive,
        float shininessPercent);

    KtMaterial_Full* Copy() const override { return new KtMaterial_Full(*this); }
    int IsFull() const override { return 1; }
    PfColorRef Ambient() const override { return static_cast<PfColorRef>(static_cast<unsigned long>(m_ambient)); }
    KtColor AmbientColor() const override { return m_ambient; }
    int SetAmbient(const KtColor& c) override;
    PfColorRef Diffuse() const override { return static_cast<PfColorRef>(static_cast<unsigned long>(m_diffuse)); }
    KtColor DiffuseColor() const override { return m_diffuse; }
    int SetDiffuse(const KtColor& c) override;

    void Save_CAD3D(HvSave& save) const override;
    int Load_CAD3D(HvLoad& load) override;

private:
    KtColor m_ambient;
    KtColor m_diffuse;
};

// Owns the texture item it made (by copying or reading); an item handed to
// its constructor stays its giver's. Either way it takes the item's picture
// from the active drawing and gives it back when done with the item.
class KtMaterial_Texture : public KtMaterial {
public:
    static constexpr PfColorRef kNoTexture = 0xFF00FF;

    KtMaterial_Texture() = default;
    KtMaterial_Texture(const KtMaterial_Texture& other);
    explicit KtMaterial_Texture(KtTexture* texture);
    ~KtMaterial_Texture() override;

    KtMaterial_Texture* Copy() const override { return new KtMaterial_Texture(*this); }
    int IsTexture() const override { return 1; }
    PfColorRef Ambient() const override;
    KtColor AmbientColor() const override { return KtColor(Ambient()); }
    PfColorRef Diffuse() const override;
    KtColor DiffuseColor() const override { return KtColor(Diffuse()); }
    // Moves the placement with the surface.
    void TransformBy(const AcGeMatrix3d& m) override;

    KtTexture* GetTexture() const { return m_texture; }
    KtGeInstance Instance() const { return m_instance; }
    void SetInstance(const KtGeInstance& instance) { m_instance = instance; }

    void Save_CAD3D(HvSave& save) const override;
    int Load_CAD3D(HvLoad& load) override;

private:
    void DropTexture();

    KtTexture* m_texture = nullptr;
    std::unique_ptr<KtTexture> m_owned; // the item when this material made it
    KtGeInstance m_instance;
};
