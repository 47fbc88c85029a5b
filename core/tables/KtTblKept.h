#pragma once
// The table records this build reads and writes back before it uses what
// they hold: the report definitions ("Report", id 99). Each definition is
// walked by its layout, so that the record ends where its body does, and is
// kept byte for byte by the drawing whose file held it; the drawing's next
// save writes it again. A definition whose name the table or the kept
// definitions already hold (case ignored) is dropped, as the readers of
// these records do, so a merge adds only new names.
#include <cstdint>
#include <vector>

#include "core/tables/KtTbl.h"
#include "core/tables/KtTblDrawing.h"

class KtTblKept : public KtTbl {
public:
    // The drawing's own kept definitions (a per-drawing table).
    void Save_CAD3D(KtSaveContext& context) override;
    int Load_CAD3D(KtLoad& load) override;
    // The record of kept, for the drawing that keeps them: a list of names
    // each followed by its bytes and ended by an empty name, nothing at all
    // without one.
    virtual void SaveKept(KtSaveContext& context, const std::vector<KtTblKeptEntry>& kept);
    // Appends the record's definitions of new names to kept. -1.
    virtual int LoadKept(KtLoad& load, std::vector<KtTblKeptEntry>& kept);

protected:
    // Reads what follows a definition's name by its layout; throws when the
    // data ends or a count cannot be held by the bytes left.
    virtual void WalkDefinition(KtLoad& load) = 0;
    // Characters kept of a stored name.
    virtual size_t NameChars() const { return 255; }
    // Walks one definition from the read position and answers its bytes;
    // the reader stands behind it.
    std::vector<uint8_t> TakeDefinition(KtLoad& load);
    // A name a row of the table or a kept definition already has.
    bool Holds(const std::vector<KtTblKeptEntry>& kept, const std::string& name);
};

class KtTbl_REPORT : public KtTblKept {
public:
    // The count of definitions, then each: its title and its bytes; in a
    // selection-only save the count 0 alone. Written also without a
    // definition: its body is never empty.
    void SaveKept(KtSaveContext& context, const std::vector<KtTblKeptEntry>& kept) override;
    int LoadKept(KtLoad& load, std::vector<KtTblKeptEntry>& kept) override;

protected:
    // Footer, selection, type, the column count and each column: kind,
    // field name, title, width and edit.
    void WalkDefinition(KtLoad& load) override;
};
