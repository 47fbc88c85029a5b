// The symbol commands an application may derive its own from: a public
// constructor without arguments, a virtual destructor, the symbol command
// as their base; a derived one reaches the base's slots.
#include <memory>
#include <type_traits>

#include <gtest/gtest.h>

#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtCmd_SymbolInsert.h"

namespace {

template <class Class> constexpr bool kOpenToDerivation = std::is_base_of_v<KtCmd_Symbol, Class>
    && std::is_default_constructible_v<Class> && std::has_virtual_destructor_v<Class>;
static_assert(kOpenToDerivation<KtCmd_SymbolInsert>);
static_assert(kOpenToDerivation<KtCmd_SymbolPoint>);

template <class Base> class Derived : public Base {
public:
    explicit Derived(bool* gone) : m_gone(gone) {}
    ~Derived() override { *m_gone = true; }
    // The base's slot, reached from the derived class.
    int Character(KtEvent* event) override { return Base::Character(event); }

private:
    bool* m_gone;
};

TEST(KtCmdSymbolDerivation, ADerivedSymbolCommandIsDestroyedThroughTheCommandBase)
{
    bool insertGone = false, pointGone = false;
    std::unique_ptr<KtCmd> insert = std::make_unique<Derived<KtCmd_SymbolInsert>>(&insertGone);
    std::unique_ptr<KtCmd> point = std::make_unique<Derived<KtCmd_SymbolPoint>>(&pointGone);
    insert->SetCommandID(268);
    point->SetCommandID(251);
    EXPECT_EQ(insert->GetCommandID(), 268);
    EXPECT_EQ(point->GetCommandID(), 251);
    insert.reset();
    point.reset();
    EXPECT_TRUE(insertGone);
    EXPECT_TRUE(pointGone);
}

} // namespace
