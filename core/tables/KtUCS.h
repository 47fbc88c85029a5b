#pragma once
// One user coordinate system: the matrix that carries UCS coordinates to
// world coordinates (its columns the UCS axes, its translation the origin),
// the eight preset orientations of the UCS table and the 132 bytes a named
// system keeps in the drawing file.
#include "core/tables/KtTblObject.h"
#include "geometry/primitives/KtGeMatrix.h"

class KtLoad;
class KtSaveContext;
class KtView;

// The row ids of the presets, rows 0 to 7 of the UCS table.
inline constexpr int kUCSIdWorld = 3370;
inline constexpr int kUCSIdLeft = 3371;
inline constexpr int kUCSIdRight = 3372;
inline constexpr int kUCSIdFront = 3373;
inline constexpr int kUCSIdBack = 3374;
inline constexpr int kUCSIdTop = 3375;
inline constexpr int kUCSIdBottom = 3376;
inline constexpr int kUCSIdView = 3377;
inline constexpr int kUCSPresets = 8;
// The stored body: a reserved word and the matrix, row by row.
inline constexpr unsigned kUCSBodyBytes = 4 + 16 * 8;

class KtUCS : public KtTblObject {
public:
    KtUCS() = default;
    explicit KtUCS(const KtGeMatrix3d& matrix) : m_matrix(matrix) {}

    KtGeMatrix3d& GetMatrix() { return m_matrix; }
    const KtGeMatrix3d& GetMatrix() const { return m_matrix; }
    KtUCS& operator=(const KtGeMatrix3d& matrix);

    // The preset of a row id; an id outside the presets gives World. View
    // looks along the active view towards its target, World without one.
    void SetPreset(int id);
    // The message that describes a preset; World's for any other id.
    static int DescriptionID(int id);

    // Writes and reads the body behind the name; reading fails (PfArchiveError)
    // when the bytes end, and leaves the matrix as it was.
    void Save_CAD3D(KtSaveContext& context) const;
    void Load_CAD3D(KtLoad& load);
    // Finite, affine and not singular: usable as a frame.
    bool IsUsable() const;

    // Where the View preset finds the active view; the command layer
    // installs it and is answered the one installed before.
    using ActiveViewSource = KtView* (*)();
    static ActiveViewSource SetActiveViewSource(ActiveViewSource source);

private:
    KtGeMatrix3d m_matrix;
};
