// The type, kind and class codes, the match-property constant and the edit
// dialog's item count that every entity class of the drawing core answers,
// held against one table for each class the class registry holds, so that a
// class is held to its codes from the day it registers.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "core/entities/KtDbClass.h"
#include "core/entities/KtDbEntity.h"

namespace {

struct Codes {
    const char* name;
    std::optional<std::int32_t> getType;
    std::optional<std::int32_t> type;
    std::optional<std::int32_t> cls;
    std::optional<std::uint32_t> mpf;
    std::optional<int> editDlgDataCount;
};

constexpr std::int32_t kNoType = std::int32_t(0x80000000u);
constexpr auto no = std::nullopt;

// A code a class does not fix here is left open (no).
const Codes kCodes[] = {
    {"KtDbEntity", kNoType, -1, -1, no, no},
    {"KtDbSymbol", -1, -1, no, no, no},
    {"KtDbLine", no, no, no, 0x17, no},
    {"KtDbArc", 2, 2, 2, 0x17, no},
    {"KtDbCircle", 3, 3, 2, 0x17, 4},
    {"KtDbEllipse", no, no, 2, 0x17, no},
    {"KtDbPoly", no, no, 3, no, 4},
    {"KtDbMarker", no, no, 4, 3, no},
    {"KtDbText", 9, 9, 5, no, 15},
    {"KtDbDimension", no, no, no, 0xC3, no},
    {"KtDbDimAng", 11, 11, no, no, no},
    {"KtDbDimDia", 12, 12, no, no, no},
    {"KtDbDimOrd", 13, 13, no, no, no},
    {"KtDbInsert", 14, 14, no, no, no},
    {"KtDbContainer", 15, 15, no, no, no},
    {"KtDbPicture", 16, 16, 9, no, no},
    {"KtDbGroup", 19, 19, 14, no, no},
};

// The classes whose Copy makes an object of their own class.
const std::set<std::string> kCopied = {"KtDbEntity", "KtDbSymbol", "KtDbLine", "KtDbArc", "KtDbCircle", "KtDbText",
    "KtDbPoly", "KtDbMarker", "KtDbInsert", "KtDbGroup", "KtDbDimLin", "KtDbDimAng", "KtDbDimDia", "KtDbDimOrd",
    "KtDbContainer", "KtDbPicture"};

const Codes* CodesOf(const std::string& name)
{
    for (const Codes& c : kCodes)
        if (name == c.name)
            return &c;
    return nullptr;
}

// A code the table leaves open is not checked.
template <typename T>
void ExpectCode(const char* member, const std::optional<T>& expected, T actual)
{
    if (expected) {
        EXPECT_EQ(actual, *expected) << member;
    }
}

TEST(KtClassCodes, EveryRegisteredClassAnswersItsCodes)
{
    std::set<std::string> names(kCopied);
    for (const Codes& c : kCodes)
        names.insert(c.name);
    std::set<std::string> held;
    // Each class of the table that the registry holds now, by its name.
    for (const std::string& name : names) {
        const KtDbClass* cls = KtDbClassRegistry::FindByName(name);
        if (!cls)
            continue;
        SCOPED_TRACE(name);
        const Codes* codes = CodesOf(name);
        ASSERT_NE(cls->create, nullptr);
        std::unique_ptr<KtDbEntity> entity = cls->create();
        ASSERT_NE(entity, nullptr);
        // A class registered under its own name answers its own record.
        ASSERT_EQ(&entity->GetRuntimeClass(), cls);
        held.insert(name);
        if (codes) {
            ExpectCode("GetTYPE", codes->getType, entity->GetTYPE());
            ExpectCode("Type", codes->type, entity->Type());
            ExpectCode("Class", codes->cls, entity->Class());
            ExpectCode("MPF", codes->mpf, entity->MPF());
            ExpectCode("EditDlgDataCount", codes->editDlgDataCount, entity->EditDlgDataCount());
            // A type code the class fixes finds the class.
            if (codes->getType && *codes->getType >= 0) {
                EXPECT_EQ(KtDbClassRegistry::FindByType(*codes->getType), cls);
            }
        }
        if (kCopied.count(name)) {
            std::unique_ptr<KtDbEntity> copy = entity->Copy();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(&copy->GetRuntimeClass(), cls);
            EXPECT_NE(copy.get(), entity.get());
        }
    }
    // The classes the core holds today are all found, so the walk cannot
    // pass by finding none of them.
    for (const char* landed : {"KtDbEntity", "KtDbSymbol", "KtDbLine", "KtDbArc", "KtDbCircle", "KtDbEllipse",
             "KtDbPoly", "KtDbMarker", "KtDbText", "KtDbInsert", "KtDbContainer", "KtDbPicture", "KtDbGroup"})
        EXPECT_EQ(held.count(landed), 1u) << landed;
}

} // namespace
