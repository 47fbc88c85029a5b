/*
 * Turns geometry values into stream bytes by collecting their doubles in a local array and giving
 * it to the base writer's Put, so the order in the array is the stored order. Composite values,
 * such as extents and instances, are put together from the smaller writes. The constructors and
 * the assignment carry the drawing pointer along with the base's settings. Patching a record's
 * length works on the file itself and has to leave it at the record's end for the next write.
 */
#include "core/stream/KtSaveContext.h"

#include <cstring>

#include "core/util/CAD_Msg.h"
#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/primitives/KtGeVertex.h"
#include "resources/lexifile/LexifileStringIds.h"

// The drawing is only pointed to and never deleted here, so it must outlive its use through
// GetDrawing.
KtSaveContext::KtSaveContext(KtDbDrawing* drawing, PfFile* file, std::uint32_t saveFlags)
    : HvSave(file, saveFlags), m_drawing(drawing)
{
}

KtSaveContext::KtSaveContext(const KtSaveContext& other, PfFile* file, std::uint32_t saveFlags)
    : HvSave(other, file, saveFlags), m_drawing(other.m_drawing)
{
}

KtSaveContext::KtSaveContext(const KtSaveContext& other) : HvSave(other), m_drawing(other.m_drawing) {}

KtSaveContext& KtSaveContext::operator=(const KtSaveContext& other)
{
    HvSave::operator=(other);
    m_drawing = other.m_drawing;
    return *this;
}

void KtSaveContext::WritePoint2d(const AcGePoint2d& value)
{
    const double v[2] = {value.x, value.y};
    Put(v, sizeof v);
}

void KtSaveContext::WritePoint3d(const AcGePoint3d& value)
{
    const double v[3] = {value.x, value.y, value.z};
    Put(v, sizeof v);
}

void KtSaveContext::WriteVector2d(const AcGeVector2d& value)
{
    const double v[2] = {value.x, value.y};
    Put(v, sizeof v);
}

void KtSaveContext::WriteVector3d(const AcGeVector3d& value)
{
    const double v[3] = {value.x, value.y, value.z};
    Put(v, sizeof v);
}

void KtSaveContext::WriteScale2d(const AcGeScale2d& value)
{
    const double v[2] = {value.sx, value.sy};
    Put(v, sizeof v);
}

void KtSaveContext::WriteScale3d(const AcGeScale3d& value)
{
    const double v[3] = {value.sx, value.sy, value.sz};
    Put(v, sizeof v);
}

void KtSaveContext::WriteSize2d(const KtGeSize2d& value)
{
    const double v[2] = {value.width, value.height};
    Put(v, sizeof v);
}

void KtSaveContext::WriteBox2d(const KtGeBox2d& value)
{
    const double v[4] = {value.Min().x, value.Min().y, value.Max().x, value.Max().y};
    Put(v, sizeof v);
}

void KtSaveContext::WriteBox3d(const KtGeBox3d& value)
{
    const double v[6] = {value.Min().x, value.Min().y, value.Min().z, value.Max().x, value.Max().y, value.Max().z};
    Put(v, sizeof v);
}

void KtSaveContext::WriteMatrix2d(const AcGeMatrix2d& value)
{
    // entry has to stay an array member: for a pointer, sizeof would give only the pointer's own
    // size.
    Put(value.entry, sizeof value.entry); // rows one after the other
}

void KtSaveContext::WriteMatrix3d(const AcGeMatrix3d& value)
{
    Put(value.entry, sizeof value.entry);
}

void KtSaveContext::WriteExtent(const KtGeExtent& value)
{
    // Two points of 24 bytes, the flags and the padding make 56 bytes.
    WritePoint3d(value.Min());
    WritePoint3d(value.Max());
    WriteUInt(value.Flags());
    WriteUInt(0); // padding of the stored form
}

void KtSaveContext::WriteAngle(const KtGeAngle& value)
{
    WriteDouble(static_cast<double>(value));
}

void KtSaveContext::WriteInstance(const KtGeInstance& value)
{
    // A 2D record drops z and the normal but keeps all three scales, so a reader must know the
    // entity flag before it can tell the record's size. Both tests of Is3d have to agree.
    if (Is3d()) {
        WritePoint3d(value.Position());
    } else {
        const double v[2] = {value.Position().x, value.Position().y};
        Put(v, sizeof v);
    }
    WriteScale3d(value.ScaleFactors());
    WriteAngle(value.Rotation());
    if (Is3d())
        WriteVector3d(value.Normal());
}

void KtSaveContext::WriteVertex(const KtGeVertex& value)
{
    const double v[3] = {value.startWidth, value.endWidth, value.bulge};
    Put(v, sizeof v);
    WriteUInt(value.flags);
    WriteUInt(0); // padding of the stored form
}

void KtSaveContext::EndLengthInFile(std::uint64_t placeholder)
{
    std::uint64_t end = GetPosition();
    // The placeholder's own 4 bytes don't count: a placeholder at 100 and an end at 350 give 246.
    std::uint64_t length = end - placeholder - 4;
    // Checked before the file is moved; on this throw the placeholder still holds 0.
    if (length > 0xFFFFFFFFu)
        throw PfFileException(PfFileCause::Generic, -1, GetPath(), "stream: a record is longer than 4 GiB");
    auto value = static_cast<std::uint32_t>(length);
    PfFile* file = GetFile();
    file->Seek(static_cast<std::int64_t>(placeholder), PfSeekFrom::Begin);
    file->Write(&value, sizeof value);
    // Without this step the file would stand right after the patched length, inside the record.
    file->Seek(static_cast<std::int64_t>(end), PfSeekFrom::Begin);
}

std::string KtSaveContext::GetPath() const
{
    return GetArchiveFile() ? GetArchiveFile()->GetFilePath() : std::string();
}

std::string KtSaveContext::GetName() const
{
    std::string name = GetArchiveFile() ? GetArchiveFile()->GetFileName() : std::string();
    if (!name.empty())
        return name;
    // Zeroed first, so the result is a valid string even if the load stores nothing.
    char untitled[64] = {};
    CAD_MsgLoadString(nullptr, kIdsUntitled, untitled, sizeof untitled);
    return untitled;
}
