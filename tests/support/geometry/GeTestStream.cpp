/*
 * Writes and reads geometry values as plain runs of doubles and integers, and maps font rows to
 * names and back. Nothing in the stream marks where a value starts, so each Read function must
 * take exactly the items its Write function put there, in the same order. The layout of an
 * instance depends on Is3d(), so writer and reader must agree on that mode.
 */
#include "tests/support/geometry/GeTestStream.h"

#include <fstream>
#include <iterator>

#include "geometry/ge/AcGeMatrix.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeAngle.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGeExtent.h"
#include "geometry/primitives/KtGeInstance.h"
#include "geometry/primitives/KtGeSize.h"
#include "geometry/primitives/KtGeVertex.h"

std::string GeTestFonts::GetRowName(int32_t row) const
{
    // A row outside the table gives an empty name instead of failing.
    return row >= 0 && row < GetCount() ? m_names[static_cast<std::size_t>(row)] : std::string();
}

bool GeTestFonts::ParseName(const std::string& name, int32_t& row) const
{
    // The first of two equal names wins, and row keeps its old value when there is no match.
    for (std::size_t i = 0; i < m_names.size(); ++i)
        if (m_names[i] == name) {
            row = static_cast<int32_t>(i);
            return true;
        }
    return false;
}

// ---- writer

void GeTestSave::doubles(std::initializer_list<double> values)
{
    for (double v : values)
        WriteDouble(v);
}

void GeTestSave::WritePoint2d(const AcGePoint2d& v) { doubles({v.x, v.y}); }
void GeTestSave::WritePoint3d(const AcGePoint3d& v) { doubles({v.x, v.y, v.z}); }
void GeTestSave::WriteVector2d(const AcGeVector2d& v) { doubles({v.x, v.y}); }
void GeTestSave::WriteVector3d(const AcGeVector3d& v) { doubles({v.x, v.y, v.z}); }
void GeTestSave::WriteScale2d(const AcGeScale2d& v) { doubles({v.sx, v.sy}); }
void GeTestSave::WriteScale3d(const AcGeScale3d& v) { doubles({v.sx, v.sy, v.sz}); }
void GeTestSave::WriteSize2d(const KtGeSize2d& v) { doubles({v.width, v.height}); }
// The minimum goes first because ReadBox2d passes the first two doubles as the first corner.
void GeTestSave::WriteBox2d(const KtGeBox2d& v) { doubles({v.Min().x, v.Min().y, v.Max().x, v.Max().y}); }
void GeTestSave::WriteBox3d(const KtGeBox3d& v)
{
    doubles({v.Min().x, v.Min().y, v.Min().z, v.Max().x, v.Max().y, v.Max().z});
}
void GeTestSave::WriteMatrix2d(const AcGeMatrix2d& v)
{
    for (const auto& row : v.entry)
        for (double d : row)
            WriteDouble(d);
}
void GeTestSave::WriteMatrix3d(const AcGeMatrix3d& v)
{
    for (const auto& row : v.entry)
        for (double d : row)
            WriteDouble(d);
}
void GeTestSave::WriteExtent(const KtGeExtent& v)
{
    WritePoint3d(v.Min());
    WritePoint3d(v.Max());
    WriteUInt(v.Flags());
    // The extra 0 has its counterpart in the discarded ReadUInt of ReadExtent; dropping only one
    // of them would shift everything that follows.
    WriteUInt(0);
}
void GeTestSave::WriteAngle(const KtGeAngle& v) { WriteDouble(static_cast<double>(v)); }
void GeTestSave::WriteInstance(const KtGeInstance& v)
{
    // A 2D instance loses its z position and its normal but keeps three scale factors, which makes
    // 2 + 3 + 1 = 6 doubles. A 3D one takes 3 + 3 + 1 + 3 = 10.
    if (Is3d())
        WritePoint3d(v.Position());
    else
        doubles({v.Position().x, v.Position().y});
    WriteScale3d(v.ScaleFactors());
    WriteAngle(v.Rotation());
    if (Is3d())
        WriteVector3d(v.Normal());
}
void GeTestSave::WriteVertex(const KtGeVertex& v)
{
    doubles({v.startWidth, v.endWidth, v.bulge});
    WriteUInt(v.flags);
    WriteUInt(0);
}

// ---- reader

void GeTestLoad::doubles(double* out, int n)
{
    // Values are gathered here and copied once all are read, so out stays unchanged if a read
    // throws. n may be at most 16, which ReadMatrix3d uses in full.
    double tmp[16];
    for (int i = 0; i < n; ++i)
        ReadDouble(tmp[i]);
    for (int i = 0; i < n; ++i)
        out[i] = tmp[i];
}

void GeTestLoad::ReadPoint2d(AcGePoint2d& v) { double d[2]; doubles(d, 2); v.set(d[0], d[1]); }
void GeTestLoad::ReadPoint3d(AcGePoint3d& v) { double d[3]; doubles(d, 3); v.set(d[0], d[1], d[2]); }
void GeTestLoad::ReadVector2d(AcGeVector2d& v) { double d[2]; doubles(d, 2); v.set(d[0], d[1]); }
void GeTestLoad::ReadVector3d(AcGeVector3d& v) { double d[3]; doubles(d, 3); v.set(d[0], d[1], d[2]); }
void GeTestLoad::ReadScale2d(AcGeScale2d& v) { double d[2]; doubles(d, 2); v = AcGeScale2d(d[0], d[1]); }
void GeTestLoad::ReadScale3d(AcGeScale3d& v) { double d[3]; doubles(d, 3); v = AcGeScale3d(d[0], d[1], d[2]); }
void GeTestLoad::ReadSize2d(KtGeSize2d& v) { double d[2]; doubles(d, 2); v = KtGeSize2d(d[0], d[1]); }
void GeTestLoad::ReadBox2d(KtGeBox2d& v)
{
    double d[4];
    doubles(d, 4);
    v = KtGeBox2d(AcGePoint2d(d[0], d[1]), AcGePoint2d(d[2], d[3]));
}
void GeTestLoad::ReadBox3d(KtGeBox3d& v)
{
    double d[6];
    doubles(d, 6);
    v = KtGeBox3d(AcGePoint3d(d[0], d[1], d[2]), AcGePoint3d(d[3], d[4], d[5]));
}
void GeTestLoad::ReadMatrix2d(AcGeMatrix2d& v)
{
    double d[9];
    doubles(d, 9);
    // Undoes the row-by-row order of WriteMatrix2d: the sixth double, i = 5, goes to row 1, column
    // 2.
    for (int i = 0; i < 9; ++i)
        v.entry[i / 3][i % 3] = d[i];
}
void GeTestLoad::ReadMatrix3d(AcGeMatrix3d& v)
{
    double d[16];
    doubles(d, 16);
    for (int i = 0; i < 16; ++i)
        v.entry[i / 4][i % 4] = d[i];
}
void GeTestLoad::ReadExtent(KtGeExtent& v)
{
    AcGePoint3d lo, hi;
    ReadPoint3d(lo);
    ReadPoint3d(hi);
    uint32_t flags = ReadUInt();
    ReadUInt();
    // Of the flags only kEmpty is carried over. SetToEmpty has to follow the assignment, which
    // would otherwise overwrite the empty state.
    v = KtGeExtent(lo, hi);
    if (flags & KtGeExtent::kEmpty)
        v.SetToEmpty();
}
void GeTestLoad::ReadAngle(KtGeAngle& v) { v = ReadDouble(); }
void GeTestLoad::ReadInstance(KtGeInstance& v)
{
    // The zeros matter in 2D, where only two doubles are read and z keeps its 0.
    double d[3] = {0, 0, 0};
    doubles(d, Is3d() ? 3 : 2);
    AcGeScale3d s;
    ReadScale3d(s);
    double r = ReadDouble();
    v.SetPosition(d[0], d[1], d[2]).SetScaleFactors(s).SetRotation(r);
    if (Is3d()) {
        AcGeVector3d n;
        ReadVector3d(n);
        v.SetNormal(n);
    } else {
        // A 2D record has no normal, so the Z axis is set explicitly; otherwise a reused v would
        // keep the normal of its earlier value.
        v.SetNormal(AcGeVector3d::kZAxis);
    }
}
void GeTestLoad::ReadVertex(KtGeVertex& v)
{
    double d[3];
    doubles(d, 3);
    uint32_t flags = ReadUInt();
    // Discards the 0 that WriteVertex puts after the flags. The fields of v are set only after
    // this last read.
    ReadUInt();
    v.startWidth = d[0];
    v.endWidth = d[1];
    v.bulge = d[2];
    v.flags = flags;
}

std::vector<std::uint8_t> GeReadDataFile(const std::string& path)
{
    // Binary mode keeps line-end bytes unconverted on Windows. A file that can't be opened yields
    // an empty vector, just as an empty file does, so the caller can't tell the two apart from the
    // result.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
