// Entity records written to memory and read back as a drawing file holds
// them: one drawing that writes (its ids go on from 42) and another that
// reads, so that nothing read can lean on what the writer still holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "platform/PfFile.h"
#include "tests/support/entities/KtFakeDrawing.h"

class KtEntityRecordFixture : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    KtEntityRecordFixture() { dwg.lastUid = 41; }

    // e joins the writing drawing, without undo.
    template <typename T> T* Add(T* e)
    {
        e->AddToDwg(&dwg, nullptr, KtDbEntity::kAddNoUndo);
        return e;
    }
    template <typename T> T* Add(std::unique_ptr<T> e) { return Add(e.release()); }

    Bytes Write(KtDbEntity& e, std::int32_t version = 415)
    {
        PfMemFile file;
        KtSaveContext ctx(&dwg, &file);
        ctx.SetVersion(version);
        e.WriteEntity(ctx);
        ctx.Flush();
        return file.GetData();
    }

    // The record read by the reading drawing, to its end; null unless it is
    // a T (Exact: of class T itself, not of a class derived from it).
    template <typename T, bool Exact = false>
    std::unique_ptr<T> ReadAs(const Bytes& bytes, std::uint16_t version = 415)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        std::unique_ptr<KtDbEntity> e = KtDbEntity::ReadEntity(load);
        EXPECT_EQ(load.BytesLeft(), 0u) << "the record is read to its end";
        if (!e)
            return nullptr;
        if (Exact ? e->GetRuntimeClass().name != T::GetThisClass().name : dynamic_cast<T*>(e.get()) == nullptr)
            return nullptr;
        return std::unique_ptr<T>(static_cast<T*>(e.release()));
    }

    // Reading must fail cleanly, as a file error.
    void ExpectRefused(const Bytes& bytes, std::uint16_t version = 415)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        EXPECT_THROW(KtDbEntity::ReadEntity(load), KtFileException);
    }
    // A damaged record that the reader passes over: no entity, no error,
    // and the reader at the record's end, where the next one begins.
    void ExpectSkipped(const Bytes& bytes, std::uint16_t version = 415)
    {
        PfMemFile file(bytes);
        KtLoad load(&reader, &file);
        load.SetVersion(version);
        std::unique_ptr<KtDbEntity> read;
        EXPECT_NO_THROW(read = KtDbEntity::ReadEntity(load));
        EXPECT_EQ(read, nullptr);
        EXPECT_EQ(load.BytesLeft(), 0u);
    }

    KtFakeDrawing dwg;
    KtFakeDrawing reader;
};
