#pragma once
// The run-time classes of the entities: one registry, by class name and by
// type code, that creates an entity of a class the file names. Entity classes
// of every folder register here (KtDbClassRegistration), so the file reader
// of the lowest folder creates entities of the highest.
#include <cstdint>
#include <memory>
#include <string>

class KtDbEntity;

struct KtDbClass {
    const char* name;     // the class name written into files ("KtDbLine")
    std::int32_t type;    // the type code that stands for it, or kNoType
    std::unique_ptr<KtDbEntity> (*create)();

    static constexpr std::int32_t kNoType = static_cast<std::int32_t>(0x80000000u);
};

class KtDbClassRegistry {
public:
    // Adds cls (kept by address; a static of its class). A later class of the
    // same name or type code replaces the earlier for lookups.
    static void Register(const KtDbClass& cls);
    static void Unregister(const KtDbClass& cls);
    // The class of that exact (case-sensitive) name, or null.
    static const KtDbClass* FindByName(const std::string& name);
    // The class of a type code, or null (kNoType never matches).
    static const KtDbClass* FindByType(std::int32_t type);
};

// Registers a class for the lifetime of the object.
class KtDbClassRegistration {
public:
    explicit KtDbClassRegistration(const KtDbClass& cls) : m_cls(cls) { KtDbClassRegistry::Register(cls); }
    ~KtDbClassRegistration() { KtDbClassRegistry::Unregister(m_cls); }
    KtDbClassRegistration(const KtDbClassRegistration&) = delete;
    KtDbClassRegistration& operator=(const KtDbClassRegistration&) = delete;

private:
    const KtDbClass& m_cls;
};
