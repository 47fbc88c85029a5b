#pragma once
// A set of entities. Either an entity list (membership is its array: what
// conversions, explosions, flattening, stretching and the user's selection
// hold) or a statement set, whose members are the drawing's entities that a
// selection statement accepts, found again on every walk. A set made without
// a drawing is free. The set never owns its entities: deleting the set
// leaves them, and DeleteEntities deletes them.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/util/KtStatus.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtDbDrawing;
class KtDbEntity;
class KtDbList;
class KtDocumentView;
class KtGeExtent;
class KtGrammar;
class KtMacro;

class KtSet {
public:
    // Status bits.
    static constexpr std::uint32_t kStatement = 0x0001;  // has, or may have, a statement stream
    static constexpr std::uint32_t kCompiled = 0x0002;
    static constexpr std::uint32_t kEntityList = 0x0004; // membership is the array
    static constexpr std::uint32_t kChecked = 0x0008;    // compiled without error by Check
    // Creation flags of KtSets::Create, kept in the word.
    static constexpr std::uint32_t kCreate1000 = 0x1000;
    static constexpr std::uint32_t kCreateUser = 0x4000;      // the user's selection, slot 0
    static constexpr std::uint32_t kCreateStatement = 0x8000; // a statement slot from 2 on

    // Evaluation modes a compile leaves.
    static constexpr std::uint32_t kEvalTest = 0;
    static constexpr std::uint32_t kEvalAll = 1;
    static constexpr std::uint32_t kEvalNone = 2;
    static constexpr std::uint32_t kEvalDisjunction = 4;

    // Array growth of Add(entity).
    static constexpr unsigned kGrowStep = 1024;

    // The walker flags of a statement set's walk: from the last entity
    // backwards, skipping current-layer and state-4 layers.
    static constexpr unsigned kStatementWalkFlags = 56;

    explicit KtSet(KtDbDrawing* drawing = nullptr, int walker = 0, std::uint32_t status = 0);
    KtSet(const KtSet&) = delete;
    KtSet& operator=(const KtSet&) = delete;
    virtual ~KtSet();

    // Appends other's entries; without duplicates an entity already held is
    // skipped. True for a null or empty other; false (set emptied, message
    // 9257) when memory runs out.
    virtual bool Add(const KtSet* other, bool duplicates);
    // Appends one entity without looking for it first (the same entity may
    // be held twice) and makes the set an entity list. A null entity is
    // refused (false).
    virtual bool Add(KtDbEntity* entity);
    // Removes each entity that other's walk gives: every occurrence with
    // all, else the first.
    virtual void Subtract(KtSet& other, bool all);
    virtual bool Find(const KtDbEntity* entity) const;
    // Removes the first occurrence, closing the gap; a walk in progress goes
    // on with the entity that followed.
    virtual bool Delete(const KtDbEntity* entity);
    // Frees the array and allocates capacity zeroed entries (none for 0);
    // false when memory runs out (capacity 0, no message).
    virtual bool InitEntArray(unsigned capacity);
    // Count and walk position 0; the memory stays.
    virtual void ClearArray();
    // AddToDwg of every entity with the same arguments; 0.
    virtual int AddToDwg(KtDbDrawing* drawing, KtDbList* list, std::uint32_t flags);
    // Delete(flags) of every entity, then ClearArray.
    virtual void DeleteEntities(std::uint32_t flags);
    // Draws the set into every view of drawing (the set's own when null);
    // false when a view's drawing was interrupted by SPACE.
    virtual bool Render(unsigned flags, KtDbDrawing* drawing, const KtGeMatrix3d* matrix);
    virtual bool RenderView(KtDocumentView* view, unsigned flags, const KtGeMatrix3d* matrix);
    // Erase of every entity.
    virtual void Erase();
    // Compiles the statement; sets kChecked on success.
    virtual bool Check();
    // Prints the statement into the buffer.
    virtual KtStatus Format(char* buffer, unsigned size, bool literal);
    // The array's count for an entity list, else the members the statement
    // accepts now (0 before the first compile).
    virtual int GetEntityCount();
    // The entity when the set holds exactly one, else null.
    virtual KtDbEntity* GetOneEntity();
    // Walk: GetReset, then GetNext until it answers null.
    virtual KtDbEntity* GetNext();
    virtual bool GetReset();
    std::uint32_t GetStatus() const { return m_status; }
    // The statement stream's handle (0: none).
    int GetVF() const { return m_statement; }
    // Union of the members' extents; false and an empty extent when none has one.
    virtual bool GetExtent(KtGeExtent& extent);
    virtual bool IsAll() const { return false; }
    virtual bool IsAny();
    bool IsDefined() const { return (m_status & (kStatement | kEntityList)) != 0; }
    // Appends a statement text to the statement stream.
    virtual bool ParseExpression(KtGrammar* grammar, KtMacro* macro);
    // The compiled statement's answer for one entity.
    virtual bool TestEntity(KtDbEntity* entity, bool disjunction);
    // Appends raw bytes, a 32-bit operator code, or a test code with its
    // data to the statement stream (the last two end any recording).
    virtual KtStatus AddData(const void* data, unsigned length);
    virtual KtStatus AddOpCode(unsigned code);
    virtual KtStatus AddTest(unsigned code, const void* data, unsigned length);

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    int Walker() const { return m_walker; }
    std::uint32_t EvaluationMode() const { return m_evalMode; }
    unsigned Capacity() const { return m_capacity; }
    // The array's entries in order (an entity list's members).
    std::vector<KtDbEntity*> Entities() const;
    // A number that changes with every change of the array, for indexes
    // kept beside the set.
    std::uint64_t Changes() const { return m_changes; }

protected:
    friend class KtSets;

    // Compiles the statement into its code. A set of this class has no
    // selection language: its statements compile to nothing (false); the
    // statement sets of the drawing's slots compile them.
    virtual bool Compile();
    // Grows the array to hold at least need entries; on failure the set is
    // emptied, message 9257 shown, false.
    bool Reserve(std::size_t need, std::size_t grownTo);
    void OutOfMemory();

    KtDbDrawing* m_drawing;
    std::uint32_t m_status;
    int m_statement = 0;
    int m_walker;
    std::uint32_t m_evalMode = kEvalTest;
    std::uint32_t m_lexerFlags = 0;
    int m_parseError = 0;
    std::uint32_t m_readPosition = 0;
    std::vector<std::uint8_t> m_opCodes;
    std::vector<std::uint8_t> m_tests;
    int m_count = 0;
    int m_index = 0;
    std::vector<KtDbEntity*> m_array;
    unsigned m_capacity = 0;
    bool m_recording = false;
    int m_recordedCount = 0;
    std::uint32_t m_countPosition = 0;
    std::uint64_t m_changes = 0;
};

// Converts each entity of an exploded set for a transform
// (KtDbEntity::ConvertForTransform), each placed for its conversion in a
// scratch list of the drawing; an entity that converts is replaced by what it
// converts to. Answers the set (null stays null).
KtSet* KtSetConvertForTransform(KtSet* exploded, KtDbDrawing* dwg, int how);
