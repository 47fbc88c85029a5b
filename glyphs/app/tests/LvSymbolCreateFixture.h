#pragma once
// What the Save Symbol dialog's tests stand on, with or without a window:
// the standard symbol libraries made empty in the case's folder and listed
// by the application's library manager, a catalogue whose subcategories
// Maples (10) and Oaks (11) belong to "Tree - Deciduous" and none to
// "Tree - Evergreen", its objects Red Maple (1) and Pin Oak (2), and a
// symbol drawing of that application.
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbSymbol.h"
#include "core/landscape/tests/LvGreenhouseFixture.h"
#include "core/settings/KtIni.h"
#include "core/symbols/KtSlb.h"
#include "core/symbols/LvLibrarian.h"
#include "glyphs/app/LvSymbolDwg.h"

namespace glyphor_tests {

// The libraries of the standard list the cases use, by their place in it.
inline constexpr int kDeciduous = 0; // "Tree - Deciduous": the subcategories Maples and Oaks
inline constexpr int kEvergreen = 1; // "Tree - Evergreen": no subcategory

class LvSymbolCreateTest : public LvGreenhouseTest {
protected:
    static constexpr int kSymbolFolderSetting = 33;

    void SetUp() override
    {
        LvGreenhouseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const std::string symbols = Folder() + "/Symbols";
        ASSERT_TRUE(LvApp::MakeEmptyLibraries(symbols));
        KtIni::SetString(kSymbolFolderSetting, symbols.c_str(), true);
        ASSERT_TRUE(app->ValidateLibraries(symbols.c_str(), nullptr));
        Category(1, "Tree");
        Subcategory(10, 1, "Maples", "Tree - Deciduous");
        Subcategory(11, 1, "Oaks", "Tree - Deciduous");
        Object(1, "Red Maple", 10);
        Object(2, "Pin Oak", 11);
        ASSERT_TRUE(Index().Update());
        symbolDwg = std::make_unique<LvSymbolDwg>(app.get(), nullptr, 0);
        ASSERT_TRUE(symbolDwg->Create());
    }
    void TearDown() override
    {
        symbolDwg.reset();
        LvGreenhouseTest::TearDown();
    }

    // The drawing holds that library symbol, its definition with a
    // description in the drawing's symbol table.
    void HoldLibrarySymbol(int library, int objectId, const char* name, const char* description)
    {
        auto* definition = new KtDbSymbol;
        definition->SetName(name);
        definition->SetDescription(description);
        definition->SetObjectID(objectId);
        ASSERT_GE(definition->AddToDwg(symbolDwg->EntityHost(), nullptr, 0), 0);
        definition->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(4, 2, 0)), true);
        symbolDwg->SetLibrarySymbol(library, objectId, name);
    }
    // A symbol of that name and object written into the library file.
    void WriteToLibrary(int library, const char* name, int objectId)
    {
        LvSymbolDwg source(app.get(), nullptr, 0);
        ASSERT_TRUE(source.Create());
        auto* definition = new KtDbSymbol;
        definition->SetName(name);
        definition->SetObjectID(objectId);
        ASSERT_GE(definition->AddToDwg(source.EntityHost(), nullptr, 0), 0);
        definition->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(1, 1, 0)), true);
        KtSlb slb;
        ASSERT_TRUE(slb.Open(app->Librarian()->File(library), false));
        ASSERT_EQ(slb.AddSymbol(&source, definition, false), KT_STATUS_OK);
        slb.Close();
    }
    // The display names of the libraries the manager lists, phantoms left out.
    std::vector<std::string> LibraryNames() const
    {
        HvStringArray names;
        app->Librarian()->Names(names, LvLibrarian::eWithoutPhantoms);
        return std::vector<std::string>(names.begin(), names.end());
    }

    std::unique_ptr<LvSymbolDwg> symbolDwg;
};

} // namespace glyphor_tests
