#pragma once
// The field record of one entity as the field operations work on it: a copy
// of the entity's values in a buffer of the MaxFields setting's size, the
// operations that change it (assign, delete, show, hide), the gathering of
// the automatic fields that every entity and symbol insert offers without
// storing them, and the operation applied to one entity or to many.
//
// Each operation reads its own copy; no buffer is shared between calls.
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtDbFields.h"

class KtDbEntity;
class KtDwg;

// Field operations.
inline constexpr int kDBFieldAssign = 1;
inline constexpr int kDBFieldDelete = 2;
inline constexpr int kDBFieldShow = 3;
inline constexpr int kDBFieldHide = 4;

// The record's flag bit that has the entity draw its field values.
inline constexpr std::int32_t kDBShowFields = 0x1;

// The automatic fields a drawing gathers (its DBAutoFields variable).
inline constexpr std::uint32_t kDBAutoSymbolName = 0x01;
inline constexpr std::uint32_t kDBAutoSymbolType = 0x02;
inline constexpr std::uint32_t kDBAutoSymbolDesc = 0x04;
inline constexpr std::uint32_t kDBAutoUID = 0x08;
inline constexpr std::uint32_t kDBAutoSymbolFields = 0x10;
inline constexpr std::uint32_t kDBAutoHyperlink = 0x20;

// The characters a value text keeps.
inline constexpr std::size_t kDBFieldTextChars = 255;

// The answers of CAD_DBGetEntityFields.
inline constexpr int kDBGathered = 1;      // it ran, also when it added nothing
inline constexpr int kDBNothingToGather = 0; // no automatic fields and no insert
inline constexpr int kDBGatherFailed = -1; // an insert's definition could not be read

// One entity's field record, held in a buffer of a fixed capacity.
class KtFieldBuffer {
public:
    // The capacity the MaxFields setting gives now (60 to 256).
    KtFieldBuffer();
    explicit KtFieldBuffer(std::uint32_t capacity);
    KtFieldBuffer(const KtFieldBuffer&) = delete;
    KtFieldBuffer& operator=(const KtFieldBuffer&) = delete;

    // The entity's record, as many values as the buffer holds (count
    // bounded by the capacity).
    void Read(const KtDbEntity& entity);
    std::uint32_t Capacity() const { return static_cast<std::uint32_t>(m_items.size()); }
    std::uint32_t Count() const { return record.count; }
    KtDbFieldExchangeItem& Item(std::uint32_t i) { return m_items[i]; }
    const KtDbFieldExchangeItem& Item(std::uint32_t i) const { return m_items[i]; }
    // The entry of key; none when the record lacks it.
    const KtDbFieldExchangeItem* Find(std::int32_t key) const;
    // The value text of entry i.
    std::string Text(std::uint32_t i) const;

    // The capacity the MaxFields setting gives, kept within its range.
    static std::uint32_t MaxFieldsNow();

    // values always points into the buffer.
    KtDbFieldsExchange record;

private:
    std::vector<KtDbFieldExchangeItem> m_items;
};

// Stores text (cut at a character to 255 characters) as the value of key,
// adding an entry when the key is new. 1, or 0 when the record is full:
// then message 8589 with the capacity is shown when report is true, and the
// record stays as it was.
int CAD_DBAssignField(KtDwg* drawing, KtFieldBuffer& record, std::int32_t key, const char* text,
                      bool report = true);
// Removes key's entry, the later ones keeping their order; 1.
int CAD_DBDeleteField(KtFieldBuffer& record, std::int32_t key);
// Sets or clears the show-fields bit; a null record is accepted; 1.
int CAD_DBShowFields(KtFieldBuffer* record);
int CAD_DBHideFields(KtFieldBuffer* record);

// Appends the automatic fields the drawing's DBAutoFields chooses to a
// record just read from entity (only in that copy; never stored back):
// UID, Hyperlink, then for an insert its definition's name, type and
// description and the definition's own fields that the record does not
// hold. kDBGathered, kDBNothingToGather, or kDBGatherFailed when the
// insert's definition cannot be read (the entries appended before stay).
int CAD_DBGetEntityFields(KtDwg* drawing, const KtDbEntity& entity, KtFieldBuffer& record);
// Same with the automatic fields given.
int CAD_DBGetEntityFields(std::uint32_t autoFields, const KtDbEntity& entity, KtFieldBuffer& record);

// The five automatic names (SymbolName, SymbolType, SymbolDesc, UID,
// Hyperlink) into buffers of 32 bytes; any may be null. 1.
int CAD_SymbolColumnNames(char* name, char* type, char* desc, char* uid, char* hyperlink);

// Marks the drawing changed and runs operation on the record. 1, or 0 for a
// full record (assign, told when report is true) or an unknown operation
// (message 8573).
int CAD_DBFieldOperation(KtDwg* drawing, KtFieldBuffer& record, int operation, std::int32_t key, const char* text,
                         bool report = true);
// Reads entity's record, runs the operation and stores the record back (a
// recorded change), erasing and drawing the entity again where its shown
// values change. 1, or 0 when the operation failed (the entity keeps its
// old fields).
int CAD_DBApplyFieldOperation(KtDwg* drawing, KtDbEntity* entity, int operation, std::int32_t key,
                              const char* text, bool report = true);

// The operation over many entities as one undo step labelled commandId
//. A full record is told once, with the
// number of entities that kept their old fields. The count of entities
// changed.
int CAD_DBApplyFieldOperationToAll(KtDwg* drawing, const std::vector<KtDbEntity*>& entities, int commandId,
                                   int operation, std::int32_t key, const char* text);
