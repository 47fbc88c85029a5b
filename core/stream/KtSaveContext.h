#pragma once
// The writer of the native drawing stream: HvSave with the geometry values
// and the drawing being written. Layouts in base/hv/HvSave.h.
#include <cstdint>
#include <string>

#include "base/hv/HvSave.h"

// The drawing as the entity database sees it (core/entities); the stream
// only carries it to the records.
class KtDbDrawing;

class KtSaveContext : public HvSave {
public:
    // Save flag: write only the entities of the drawing's selection.
    static constexpr std::uint32_t kSaveSelectionOnly = 0x2;

    KtSaveContext(KtDbDrawing* drawing, PfFile* file, std::uint32_t saveFlags = 0);
    // A second writer over file with the other's drawing, version and
    // settings, its save flags or'ed with saveFlags: measuring a record
    // over a KtNullFile gives exactly the bytes the real writer writes.
    KtSaveContext(const KtSaveContext& other, PfFile* file, std::uint32_t saveFlags);
    // Copies the settings (drawing, save flags, entity flags, version), never
    // the file.
    KtSaveContext(const KtSaveContext& other);
    KtSaveContext& operator=(const KtSaveContext& other);

    // The fixed-width writes and the text write are the base's, final here:
    // entity records call them through a KtSaveContext, and so put each value
    // in the buffer inline instead of through the table of virtual calls.
    void WriteByte(std::uint8_t value) final { HvSave::WriteByte(value); }
    void WriteChar(char value) final { HvSave::WriteChar(value); }
    void WriteShort(std::int16_t value) final { HvSave::WriteShort(value); }
    void WriteUShort(std::uint16_t value) final { HvSave::WriteUShort(value); }
    void WriteInt(std::int32_t value) final { HvSave::WriteInt(value); }
    void WriteUInt(std::uint32_t value) final { HvSave::WriteUInt(value); }
    void WriteLong(std::int32_t value) final { HvSave::WriteLong(value); }
    void WriteULong(std::uint32_t value) final { HvSave::WriteULong(value); }
    void WriteDouble(double value) final { HvSave::WriteDouble(value); }
    void WriteBytes(const void* data, std::size_t size) final { Put(data, size); }
    void WriteString(const std::string& text) final
    {
        if (!PutShortAscii(text.data(), text.size()))
            HvSave::WriteString(text);
    }
    using HvSave::WriteString; // the C-string form
    void WritePoint2d(const AcGePoint2d& value) final;
    void WritePoint3d(const AcGePoint3d& value) final;
    void WriteVector2d(const AcGeVector2d& value) final;
    void WriteVector3d(const AcGeVector3d& value) final;
    void WriteScale2d(const AcGeScale2d& value) final;
    void WriteScale3d(const AcGeScale3d& value) final;
    void WriteSize2d(const KtGeSize2d& value) final;
    void WriteBox2d(const KtGeBox2d& value) final;
    void WriteBox3d(const KtGeBox3d& value) final;
    void WriteMatrix2d(const AcGeMatrix2d& value) final;
    void WriteMatrix3d(const AcGeMatrix3d& value) final;
    void WriteExtent(const KtGeExtent& value) final;
    void WriteAngle(const KtGeAngle& value) final;
    // 3D (entity flag 0x1000): x, y, z, three scales, rotation, normal (80
    // bytes); else x, y, three scales, rotation (48 bytes).
    void WriteInstance(const KtGeInstance& value) final;
    void WriteVertex(const KtGeVertex& value) final;

    // A length written before a record without writing the record twice:
    // BeginLength writes a placeholder and answers where it stands;
    // EndLength puts the count of bytes written since in its place. The
    // bytes are those of measuring first.
    std::uint64_t BeginLength()
    {
        const std::uint64_t at = GetPosition();
        WriteULong(0);
        return at;
    }
    void EndLength(std::uint64_t placeholder)
    {
        // The usual case for an entity record: the placeholder is still in
        // the buffer and the length is put in place there.
        const std::uint64_t length = GetPosition() - placeholder - 4;
        if (length <= 0xFFFFFFFFu) {
            const auto value = static_cast<std::uint32_t>(length);
            if (PatchBuffered(placeholder, &value, sizeof value))
                return;
        }
        EndLengthInFile(placeholder);
    }

    KtDbDrawing* GetDrawing() const { return m_drawing; }
    // The file's full path, and its name (message 8779, "Untitled", when it
    // has none).
    std::string GetPath() const;
    std::string GetName() const;

private:
    // EndLength when the placeholder has gone to the file already.
    void EndLengthInFile(std::uint64_t placeholder);

    KtDbDrawing* m_drawing = nullptr;
};
