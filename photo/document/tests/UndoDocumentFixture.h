#pragma once
// What the action tests share: a new document with a recording view,
// registered with an undo manager of the case's own, and undo and redo of
// one step at a time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "photo/document/CLumoraEngineDoc.h"
#include "photo/document/CUndoManager.h"
#include "photo/document/tests/FakeView.h"

class UndoDocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LumoraSetUndoManager(&manager);
        document = std::make_unique<CLumoraEngineDoc>();
        document->OnNewDocument();
        view = std::make_unique<FakeView>(document.get());
    }
    void TearDown() override
    {
        view.reset();
        document.reset();
        LumoraSetUndoManager(nullptr);
    }
    // The components back to front.
    std::vector<CLumoraComponent*> Order() const { return document->GetComponents(); }
    void Undo() { manager.Undo(document.get(), 1); }
    void Redo() { manager.Redo(document.get(), 1); }

    CUndoManager manager;
    std::unique_ptr<CLumoraEngineDoc> document;
    std::unique_ptr<FakeView> view;
};
