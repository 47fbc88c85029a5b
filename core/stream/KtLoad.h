#pragma once
// The reader of the native drawing stream: HvLoad with the geometry values,
// the drawing being filled and the placement applied while merging. Every
// geometry value must be finite: a NaN or an infinity read from a file
// throws PfArchiveError (BadValue) and leaves the target as it was.
#include <chrono>
#include <cstdint>
#include <string>

#include "base/hv/HvLoad.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtDbDrawing;

class KtLoad : public HvLoad {
public:
    // Load flags.
    static constexpr std::uint32_t kLoadQuiet = 0x1;        // no older-format notice
    static constexpr std::uint32_t kLoadSelect = 0x2;       // select entities read into the main list
    static constexpr std::uint32_t kLoadMerge = 0x4;        // new UIDs, transform by the placement
    static constexpr std::uint32_t kLoadReadSymbols = 0x8;  // read stored symbols of existing names
    static constexpr std::uint32_t kLoadNoLayers = 0x10;    // ignore layer names
    static constexpr std::uint32_t kLoadRecordUndo = 0x20;  // record each entity read as an addition
    static constexpr std::uint32_t kLoadSkipPictures = 0x40; // linked pictures are not read from disk

    // transform (may be null: identity) is copied.
    KtLoad(KtDbDrawing* drawing, PfFile* file, std::uint32_t loadFlags = 0,
           const KtGeMatrix3d* transform = nullptr);

    // The fixed-width reads and the text read are the base's, final here:
    // entity records call them through a KtLoad, and so take each value from
    // the buffer inline instead of through the table of virtual calls.
    void ReadByte(std::uint8_t& value) final { HvLoad::ReadByte(value); }
    void ReadChar(char& value) final { HvLoad::ReadChar(value); }
    void ReadShort(std::int16_t& value) final { HvLoad::ReadShort(value); }
    void ReadUShort(std::uint16_t& value) final { HvLoad::ReadUShort(value); }
    void ReadInt(std::int32_t& value) final { HvLoad::ReadInt(value); }
    void ReadUInt(std::uint32_t& value) final { HvLoad::ReadUInt(value); }
    void ReadLong(std::int32_t& value) final { HvLoad::ReadLong(value); }
    void ReadULong(std::uint32_t& value) final { HvLoad::ReadULong(value); }
    void ReadDouble(double& value) final { HvLoad::ReadDouble(value); }
    void ReadString(std::string& text) final { HvLoad::ReadString(text); }
    using HvLoad::ReadString; // the buffer form
    std::uint8_t ReadByte()
    {
        std::uint8_t v;
        ReadByte(v);
        return v;
    }
    std::int16_t ReadShort()
    {
        std::int16_t v;
        ReadShort(v);
        return v;
    }
    std::uint16_t ReadUShort()
    {
        std::uint16_t v;
        ReadUShort(v);
        return v;
    }
    std::int32_t ReadInt()
    {
        std::int32_t v;
        ReadInt(v);
        return v;
    }
    std::uint32_t ReadUInt()
    {
        std::uint32_t v;
        ReadUInt(v);
        return v;
    }
    double ReadDouble()
    {
        double v;
        ReadDouble(v);
        return v;
    }
    std::string ReadString()
    {
        std::string text;
        ReadString(text);
        return text;
    }

    void ReadPoint2d(AcGePoint2d& value) override;
    // Also into a 3D point: x and y are read, z becomes 0.
    void ReadPoint2d(AcGePoint3d& value);
    void ReadPoint3d(AcGePoint3d& value) override;
    void ReadVector2d(AcGeVector2d& value) override;
    void ReadVector3d(AcGeVector3d& value) override;
    void ReadScale2d(AcGeScale2d& value) override;
    void ReadScale3d(AcGeScale3d& value) override;
    void ReadSize2d(KtGeSize2d& value) override;
    void ReadBox2d(KtGeBox2d& value) override;
    void ReadBox3d(KtGeBox3d& value) override;
    void ReadMatrix2d(AcGeMatrix2d& value) override;
    void ReadMatrix3d(AcGeMatrix3d& value) override;
    void ReadExtent(KtGeExtent& value) override;
    void ReadAngle(KtGeAngle& value) override;
    // A 2D instance gets z 0 and the z axis as its normal.
    void ReadInstance(KtGeInstance& value) override;
    void ReadVertex(KtGeVertex& value) override;

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    const KtGeMatrix3d& GetTransform() const { return m_transform; }
    // The name the file reports; GetName gives message 8779 ("Untitled") for
    // a file without one.
    std::string GetFileName() const;
    std::string GetName() const;
    // Records of unknown kinds the entity lists read through this reader
    // have skipped, so that a file is reported once however many lists it
    // holds.
    std::uint64_t SkippedRecords() const { return m_skippedRecords; }
    void AddSkippedRecords(std::uint32_t count) { m_skippedRecords += count; }
    // Where the table record being read ends, by its length (0 while none
    // is read); past the end of the file when the file is cut inside it.
    std::uint64_t RecordEnd() const { return m_recordEnd; }
    void SetRecordEnd(std::uint64_t end) { m_recordEnd = end; }
    // The file ends inside the record being read: a count in it may
    // announce more than the bytes left hold, and what is there is read.
    bool RecordCut() { return m_recordEnd != 0 && m_recordEnd > GetPosition() + BytesLeft(); }
    // Records a table reader met damaged and passed over without passing
    // the failure on (a symbol definition): the file's reader tells of them.
    std::uint64_t DamagedRecords() const { return m_damagedRecords; }
    void AddDamagedRecord() { ++m_damagedRecords; }
    // Entities read whole whose geometry no drawing can hold (a coordinate
    // out of range, no size), left out of their lists: the drawing holds
    // less than its file, and the file's reader tells of them.
    std::uint64_t UnusableEntities() const { return m_unusableEntities; }
    void AddUnusableEntity() { ++m_unusableEntities; }
    void SetUnusableEntities(std::uint64_t count) { m_unusableEntities = count; }
    // The reader refused the file after telling the user why (a newer
    // version): whoever handed it the file has nothing more to say.
    bool RefusalReported() const { return m_refusalReported; }
    void SetRefusalReported() { m_refusalReported = true; }
    // The progress window's part in a long read: the share of the file read
    // is shown and the user's cancel asked, at once when now is set (between
    // records), otherwise at most every kProgressPollInterval however often
    // a reader asks (once an entity), so that a long record moves the bar
    // and hears Escape too. True once the user cancelled, from then on.
    static constexpr std::chrono::milliseconds kProgressPollInterval{25};
    bool UserCancelled(bool now = false);
    // The drawing brought the last symbol read through its own stream up to
    // its version.
    bool SymbolUpdated() const { return m_symbolUpdated; }
    void SetSymbolUpdated(bool updated) { m_symbolUpdated = updated; }

private:
    // n finite doubles, or PfArchiveError with out unchanged.
    void ReadFinite(double* out, std::size_t n, const char* what);

    KtDbDrawing* m_drawing = nullptr;
    KtGeMatrix3d m_transform;
    std::uint64_t m_skippedRecords = 0;
    std::uint64_t m_recordEnd = 0;
    bool m_symbolUpdated = false;
    bool m_refusalReported = false;
    std::uint64_t m_damagedRecords = 0;
    std::uint64_t m_unusableEntities = 0;
    // A reading's first timed poll comes an interval after it began.
    std::chrono::steady_clock::time_point m_lastPoll = std::chrono::steady_clock::now();
    bool m_userCancelled = false;
};
