// The database without files: tables by name, duplicates refused with 95,
// the default drawing, handles and owners, extents.
#include "core/dxf/AcDbDatabase.h"

#include <gtest/gtest.h>

// Pins the number itself, so an enumerator slipped in ahead that shifts the values is noticed.
TEST(AcDbDatabase, DuplicateStatusIs95)
{
    EXPECT_EQ(static_cast<int>(Acad::eDuplicateRecordName), 95);
}

TEST(AcDbDatabase, DefaultDrawing)
{
    AcDbDatabase db;
    // The spellings vary in case (ByLayer, BYBLOCK, *MODEL_SPACE, *paper_space), since has must
    // find a record whatever the case.
    struct Case {
        AcDbSymbolTable* table;
        const char* name;
    } cases[] = {
        {db.getLayerTable(), "0"},          {db.getLinetypeTable(), "CONTINUOUS"},
        {db.getLinetypeTable(), "ByLayer"}, {db.getLinetypeTable(), "BYBLOCK"},
        {db.getTextStyleTable(), "Standard"}, {db.getRegAppTable(), "ACAD"},
        {db.getDimStyleTable(), "STANDARD"}, {db.getViewportTable(), "*Active"},
        {db.getBlockTable(), "*MODEL_SPACE"}, {db.getBlockTable(), "*paper_space"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.table->has(c.name)) << c.table->tableName() << " " << c.name;
    ASSERT_NE(db.modelSpace(), nullptr);
    ASSERT_NE(db.getGroupDictionary(), nullptr);
    AcDbDictionary* layouts = db.getLayoutDictionary();
    ASSERT_NE(layouts, nullptr);
    // The model layout and model space must point at each other: the layout holds the block
    // record's id, the record holds the layout's. A change that sets one side alone fails here.
    AcDbObjectId model;
    ASSERT_EQ(layouts->getAt("Model", model), Acad::eOk);
    auto* layout = db.getObject<AcDbLayout>(model);
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->getBlockTableRecordId(), db.modelSpace()->objectId());
    EXPECT_EQ(db.modelSpace()->getLayoutId(), model);
    // The named objects dictionary is the root: its owner is the null id, and the layout
    // dictionary hangs below it.
    EXPECT_EQ(db.getNamedObjectsDictionary()->ownerId(), AcDbObjectId());
    EXPECT_EQ(layouts->ownerId(), db.getNamedObjectsDictionary()->objectId());
}

TEST(AcDbDatabase, TablesRefuseDuplicatesWithoutCase)
{
    AcDbDatabase db;
    // Builds a named record that is in no table yet; add takes it over through the unique_ptr.
    auto make = [](const char* name) {
        auto r = std::make_unique<AcDbLayerTableRecord>();
        EXPECT_EQ(r->setName(name), Acad::eOk);
        return r;
    };
    AcDbObjectId trees;
    ASSERT_EQ(db.getLayerTable()->add(trees, make("Trees")), Acad::eOk);
    // The rows run against one growing table, so their order counts: "Trees_1" and the lower-case
    // "Bäume" are added by their own rows, and the upper-case spelling is refused because of the
    // row before it.
    struct Case {
        const char* name;
        Acad::ErrorStatus status;
    } cases[] = {
        {"Trees", Acad::eDuplicateRecordName}, {"TREES", Acad::eDuplicateRecordName},
        {"trees", Acad::eDuplicateRecordName}, {"Trees_1", Acad::eOk},
        {"0", Acad::eDuplicateRecordName},     {"B\xC3\xA4ume", Acad::eOk},
        {"B\xC3\x84UME", Acad::eDuplicateRecordName}, // Ä is the upper case of ä
    };
    for (const auto& c : cases)
        EXPECT_EQ(db.getLayerTable()->add(make(c.name)), c.status) << c.name;
    auto empty = std::make_unique<AcDbLayerTableRecord>();
    EXPECT_EQ(db.getLayerTable()->add(std::move(empty)), Acad::eInvalidInput);
    // make yields a layer record, which the linetype table must turn down for its type although
    // the name is free.
    EXPECT_EQ(db.getLinetypeTable()->add(make("Other")), Acad::eWrongObjectType);

    // Renaming into a taken name is refused too, and the index follows a rename.
    auto* rec = db.getObject<AcDbLayerTableRecord>(trees);
    // Taken by the "Trees_1" row above, in another case.
    EXPECT_EQ(rec->setName("trees_1"), Acad::eDuplicateRecordName);
    EXPECT_EQ(rec->setName("Shrubs"), Acad::eOk);
    EXPECT_TRUE(db.getLayerTable()->has("SHRUBS"));
    EXPECT_FALSE(db.getLayerTable()->has("Trees"));
}

TEST(AcDbDatabase, HandlesOwnersAndExtents)
{
    AcDbDatabase db;
    AcDbObjectId a, b;
    ASSERT_EQ(db.modelSpace()->appendAcDbEntity(a, std::make_unique<AcDbLine>(AcGePoint3d(-1, 2, 0), AcGePoint3d(4, 5, 0))),
              Acad::eOk);
    ASSERT_EQ(db.modelSpace()->appendAcDbEntity(b, std::make_unique<AcDbCircle>(AcGePoint3d(10, 10, 0),
                                                                                 AcGeVector3d::kZAxis, 2.0)),
              Acad::eOk);
    auto* line = db.getObject<AcDbLine>(a);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->ownerId(), db.modelSpace()->objectId());
    EXPECT_STREQ(line->isA()->name(), "AcDbLine");
    EXPECT_STREQ(db.getObject(b)->isA()->name(), "AcDbCircle");
    EXPECT_NE(line->handle(), db.getObject(b)->handle());
    AcDbObjectId found;
    ASSERT_EQ(db.getAcDbObjectId(found, line->handle()), Acad::eOk);
    EXPECT_EQ(found, a);
    // The circle was appended last, so the seed must lie beyond its handle; otherwise the next
    // object could be given a handle already in use.
    EXPECT_GT(db.handseed().value(), db.getObject(b)->handle().value());

    ASSERT_EQ(db.updateExt(), Acad::eOk);
    // The line's ends and the circle's box: (-1, 2) ... (12, 12).
    EXPECT_DOUBLE_EQ(db.extmin().x, -1.0);
    EXPECT_DOUBLE_EQ(db.extmin().y, 2.0);
    EXPECT_DOUBLE_EQ(db.extmax().x, 12.0);
    EXPECT_DOUBLE_EQ(db.extmax().y, 12.0);

    // With nothing in the drawing the box stays inside out, its minimum 1e20 above its maximum
    // -1e20, which tells an empty drawing from one with a small extent.
    AcDbDatabase empty;
    empty.updateExt();
    EXPECT_DOUBLE_EQ(empty.extmin().x, 1e20);
    EXPECT_DOUBLE_EQ(empty.extmax().x, -1e20);
}

TEST(AcDbDatabase, HeaderVariables)
{
    AcDbDatabase db;
    EXPECT_EQ(db.insunits(), 0);
    EXPECT_EQ(db.lunits(), 2);
    db.setInsunits(4);
    db.setLunits(4);
    db.setLuprec(6);
    // Set in radians, given out for the file in degrees: pi / 2 reads back as 1.5707... through
    // angbase and as 90 through headerDouble.
    db.setAngbase(3.14159265358979323846 / 2.0);
    db.setLimmax(AcGePoint2d(420.0, 297.0));
    // No such layer was added to this database; the current layer is taken as a name all the same.
    db.setClayer("B\xC3\xA4ume");
    EXPECT_EQ(db.insunits(), 4);
    EXPECT_EQ(db.lunits(), 4);
    EXPECT_EQ(db.luprec(), 6);
    EXPECT_NEAR(db.angbase(), 1.5707963267948966, 1e-15);
    EXPECT_DOUBLE_EQ(db.headerDouble("$ANGBASE"), 90.0); // degrees in the file
    EXPECT_DOUBLE_EQ(db.limmax().x, 420.0);
    EXPECT_EQ(db.clayer(), "B\xC3\xA4ume");
    EXPECT_EQ(db.headerInt("$NOSUCHVAR", -7), -7);
}

TEST(AcDbDatabase, ActiveViewportAndGroups)
{
    AcDbDatabase db;
    auto* active = db.getViewportTable()->getAt<AcDbViewportTableRecord>(ACDB_ACTIVE_VIEWPORT);
    ASSERT_NE(active, nullptr);
    // Height is set before width, and the check that it is still 10 afterwards shows that setting
    // the width does not rescale it.
    active->setCenterPoint(AcGePoint2d(5.0, 6.0));
    active->setHeight(10.0);
    active->setWidth(30.0);
    EXPECT_DOUBLE_EQ(active->width(), 30.0);
    EXPECT_DOUBLE_EQ(active->height(), 10.0);

    AcDbObjectId line, group;
    db.modelSpace()->appendAcDbEntity(line, std::make_unique<AcDbLine>());
    auto g = std::make_unique<AcDbGroup>("Hedge");
    g->append(line);
    // The key given to addGroup wins over the name "Hedge" the group was built with, and a second
    // key differing in case alone is a duplicate.
    ASSERT_EQ(db.addGroup("HEDGE", std::move(g), &group), Acad::eOk);
    EXPECT_EQ(db.addGroup("hedge", std::make_unique<AcDbGroup>()), Acad::eDuplicateRecordName);
    EXPECT_EQ(db.getObject<AcDbGroup>(group)->name(), "HEDGE");
    EXPECT_EQ(db.getObject<AcDbGroup>(group)->allEntityIds().size(), 1u);
}
