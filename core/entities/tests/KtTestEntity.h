#pragma once
// An entity class of the tests: type code 30, takes a material, and has an
// extent and a kind the test sets.
#include <memory>

#include "core/entities/KtDbEntity.h"
#include "geometry/primitives/KtGeExtent.h"

class KtTestEntity : public KtDbEntity {
public:
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtTestEntity>(); }
    static const KtDbClass& Class30()
    {
        static const KtDbClass cls{"KtTestEntity", 30, &KtTestEntity::CreateObject};
        return cls;
    }

    const KtDbClass& GetRuntimeClass() const override { return Class30(); }
    std::int32_t GetTYPE() const override { return 30; }
    std::int32_t Type() const override { return type; }
    int HasMaterial() const override { return 1; }
    bool GetExtent(KtGeExtent& e) override
    {
        e = extent;
        return hasExtent;
    }
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtTestEntity>(*this); }
    void setMaterial(KtGeMaterial* m) { m_material.reset(m); }

    std::int32_t type = 30;
    bool hasExtent = false;
    KtGeExtent extent;
};
