#pragma once
// The planner's drawing. A landscape drawing whose tables start with the
// planner layers (Miscellaneous current) and the planner fields, whose
// variables are the planner's defaults for the user's measurement system,
// which remembers one set of drawing properties per poly group, and which
// holds the options the planner's edit-bar controls edit: the eight planner
// widths and heights by kind, edging, soldier course, flare, wall fill and
// ortho lock. It walks the targets of the planner's operations, answers the
// selection questions of the context menu, names legend keys, restores the
// project time on open and hands the items to the greenhouse once a save's
// file is in place. The paver commands' edging bands and soldier courses are
// made here too (LvPaverEdging.cpp).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/entities/KtProperty.h"
#include "core/landscape/LvDwg.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeVertex.h"

class KtDbEntity;
class KtDbInsert;
class KtDbPicture;
class KtDbPoly;
class KtGePoly;
class LvApp;
class LvBmp;

class LvPlannerDwg : public LvDwg {
public:
    // The program kind of the planner.
    static constexpr int kAppPlanner = 2;
    // The number of planner value kinds (0 edging width ... 7 drainage pipe width).
    static constexpr int kPlannerValues = 8;
    enum ePlannerValue : int {
        kEdgingWidth = 0,
        kPathWidth = 1,
        kPathEdgingWidth = 2,
        kMulchDepth = 3,
        kWallStartHeight = 4,
        kWallEndHeight = 5,
        kWallWidth = 6,
        kDrainagePipeWidth = 7,
    };
    // The setting of the user's measurement system: non-zero is U.S. customary.
    static constexpr int kSettingMeasurementSystem = 67;
    // The drawing table of the paths' soldier-course sides.
    static constexpr int kSoldierSidesTable = 126;
    // Message shown when inside edging does not fit an ellipse.
    static constexpr int kMsgInsideEdgingTooWide = 10596;
    // The core command that invalidates the active view.
    static constexpr int kCmdInvalidateView = 327;
    // The most soldier-course lines one call lays; a course that would need
    // more is refused before any line is made.
    static constexpr double kMaxSoldierLines = 1000000.0;

    // The callback of ForEachTarget: (drawing, entity, context); its result
    // is not used.
    using TargetCallback = int (*)(LvPlannerDwg* drawing, KtDbEntity* entity, void* context);

    LvPlannerDwg(LvApp* app, KtDwg* parent, uint32_t flags);
    ~LvPlannerDwg() override;

    // ---- Overrides of the landscape drawing --------------------------------------
    int InitTables() override;
    int InitVariables(const char* paperName) override;
    int Open(KtDwgFileInfo* info) override;
    void FileSaved(const KtDwgFileInfo& info) override;
    void PropertyChanged() override;
    void SetPropertyGroup(int group) override;

    // ---- Planner values and segment widths ---------------------------------------------
    double PlannerValue(int kind) const;
    void SetPlannerValue(int kind, const double* value);
    void SetSegmentWidths(double width);
    void RestoreSegmentWidths();

    // ---- Options of the edit-bar controls -------------------------------------------
    bool AddRoof() const { return m_addRoof; }
    void SetAddRoof(bool on) { m_addRoof = on; }
    bool DeleteSelection() const { return m_deleteSelection; }
    void SetDeleteSelection(bool on) { m_deleteSelection = on; }
    bool PaverEdge() const { return m_paverEdge; }
    void SetPaverEdge(bool on) { m_paverEdge = on; }
    bool SoldierCourse() const { return m_soldierCourse; }
    void SetSoldierCourse(bool on) { m_soldierCourse = on; }
    bool EdgingInside() const { return m_edgingInside; }
    void SetEdgingInside(bool on) { m_edgingInside = on; }
    int SoldierSides() const { return m_soldierSides; }
    void SetSoldierSides(int sides) { m_soldierSides = sides; }
    bool OrthoLock() const { return m_orthoLock; }
    void SetOrthoLock(bool on) { m_orthoLock = on; }
    double FlareStart() const { return m_flareStart; }
    void SetFlareStart(double inches) { m_flareStart = inches; }
    double FlareWidth() const { return m_flareWidth; }
    void SetFlareWidth(double inches) { m_flareWidth = inches; }
    double SoldierCourseDistance() const { return m_soldierCourseDistance; }
    void SetSoldierCourseDistance(double inches) { m_soldierCourseDistance = inches; }
    bool WallFillable() const { return m_wallFillable; }
    // Where a path lies against the drawn line is the drawing's own
    // WallOffsetMethod and WallOffsetDistance, which the edit bar's wall
    // controls set: 0 the line is its left edge, 2 its right edge, 3 it is
    // moved by the distance, otherwise centred.
    void SetWallFillable(bool on) { m_wallFillable = on; }
    int DefaultFont() const { return m_defaultFont; }
    void SetDefaultFont(int font) { m_defaultFont = font; }
    // The application's reading and writing of the drawing's user integer 4.
    int PlannerUserInteger4() const { return UserInteger4(); }
    void SetPlannerUserInteger4(int value) { SetUserInteger4(value); }
    // The remembered properties of a poly group (0-12); null for another number.
    const KtProperty* GroupProperty(int group) const;

    // ---- Services of the planner's commands and dialogs --------------------------------
    // The user selection when it is not empty, otherwise every entity on a
    // visible layer, all collected before the first callback; the number
    // collected.
    int ForEachTarget(TargetCallback callback, void* context);
    bool SelectionIsOneSymbolName();
    bool SelectionHasSymbolFill();
    bool SelectionHasImageObject();
    bool SelectionHasUnmarkedObject();
    bool SelectionHasPlannerPoly();
    KtDbInsert* CommonSelectedSymbol();
    // The label of legend entry n (n >= 1): letters or the number.
    std::string LegendKey(int n) const;
    bool HasPictureFill(KtDbEntity* entity);
    // The catalogue object's picture, embedded, placed with its top edge 10
    // in below the anchor (scale 200 large, 100 otherwise) in the
    // application's active drawing; the picture, or null (object id -1, no
    // image file, no active drawing).
    KtDbEntity* PlaceCatalogueImage(int objectId, bool large, const KtGePoint3d& anchor);
    // The drawing (with flag, its selection) rendered by the picture
    // export's settings into image as a JPEG picture; false when none could
    // be made or read.
    bool MakeThumbnail(LvBmp& image, int flag);
    void TranslatePicture(KtDbEntity* picture, double dx, double dy, double dz);

    // ---- Paver edging and soldier courses (LvPaverEdging.cpp) ---------------------------
    void InsetPaverForEdging(KtDbEntity* entity, double w);
    void AddPaverEdging(KtDbEntity* entity, double w);
    void AddEdgingAlong(KtDbEntity* edge, const KtGePoly& geometry, double w);
    // The soldier-course group made (also added to the drawing), or null.
    KtDbEntity* AddSoldierCourse(KtDbEntity* poly, double a, double b, int sides);
    // A new band between two rings (owned by the caller), or null.
    KtDbPoly* MakeBandPoly(const KtProperty& property, const KtGePoly& first, const KtGePoly& second);
    double LeftHalfWidth() const;
    double RightHalfWidth() const;

    // The first of the file name's extensions the planner hands to the
    // greenhouse when it is saved: ".vdn", ".dxf", ".dwg", ".dwf", ".zvf"
    // compared with the name's last extension, letter case ignored.
    static bool IsGreenhouseExtension(const std::string& path);

private:
    // The planner defaults the variables start from: the application's, or
    // the factory values when the drawing has no landscape application.
    struct Defaults;
    Defaults ReadDefaults() const;
    // Offsets a poly's geometry by d into points (mitred corners); false when
    // the offset fails or does not give a ring of at least two points.
    static bool OffsetRing(const KtGePoly& ring, double d, std::vector<KtGePoint3d>& points, KtGePoly& out,
        std::vector<KtGeVertex>& vertices);
    void AddBand(KtDbPoly* band);
    // The sheet's extent in the world: the paper at the drawing scale from
    // the sheet's origin.
    void UpdateSheet();

    bool m_addRoof = false;
    bool m_deleteSelection = false;
    bool m_paverEdge = false;
    bool m_soldierCourse = false;
    bool m_edgingInside = false;
    int m_soldierSides = 0;
    bool m_orthoLock = true;
    double m_flareStart = 0;
    double m_flareWidth = 0;
    std::array<KtProperty, 13> m_groupProperties{};
    bool m_wallFillable = false;
    std::array<double, kPlannerValues> m_plannerValues{};
    double m_savedStartWidth = 0;
    double m_savedEndWidth = 0;
    double m_soldierCourseDistance = 8;
    int m_defaultFont = 0;
};
