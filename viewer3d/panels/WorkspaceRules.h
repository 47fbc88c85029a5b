#pragma once
// The workspace bar's rules without a window: the number a field's text
// stands for, what the property page shows and enables for a selected
// object, what each field, button and slider does to the scene (through
// CWorkspaceTarget), the object list's items, the bar's enabling, and the
// thumbnail size dialog's choices. The windows only turn their events into
// these calls.
#include <optional>
#include <string>
#include <vector>

namespace solidor {

// The controls of form 3020, the object list and dialog 4003.
inline constexpr int kIdFieldSides = 1003;
inline constexpr int kIdFieldHorz = 1004;
inline constexpr int kIdFieldVert = 1005;
inline constexpr int kIdFieldWidth = 1006;
inline constexpr int kIdFieldHeight = 1007;
inline constexpr int kIdFieldUpDown = 1013;
inline constexpr int kIdFieldDepth = 1024;
inline constexpr int kIdSpinSides = 1015;
inline constexpr int kIdSpinHorz = 1016;
inline constexpr int kIdSpinVert = 1017;
inline constexpr int kIdSpinWidth = 1018;
inline constexpr int kIdSpinHeight = 1019;
inline constexpr int kIdSpinAllHeight = 1020;
inline constexpr int kIdSpinAllWidth = 1021;
inline constexpr int kIdSpinAllSize = 1023;
inline constexpr int kIdButtonAllToAxis = 1025;
inline constexpr int kIdButtonAllToStereo = 1026;
inline constexpr int kIdSpinDepth = 1027;
inline constexpr int kIdSpinUpDown = 1028;
inline constexpr int kIdComboRenderType = 1031;
inline constexpr int kIdSliderLightAngle = 3140;
inline constexpr int kIdSliderShadowIntensity = 3144;
inline constexpr int kIdSliderShadowSize = 3146;
inline constexpr int kIdSliderBrightness = 3147;
inline constexpr int kIdSliderModelScale = 32792;
inline constexpr int kIdSliderRotate = 32793;
inline constexpr int kIdPropertiesForm = 3020;
inline constexpr int kIdTabImages = 3010;
inline constexpr int kIdThumbnailDialog = 4003;
inline constexpr int kIdThumbnailList = 4004;
inline constexpr int kIdThumbnailPreview = 4006;

// The fields' range.
inline constexpr double kFieldMin = -10000;
inline constexpr double kFieldMax = 10000;
inline constexpr int kSidesMax = 16;

// The number a field's whole text stands for, read by the base library's
// parser ("." the decimal point whatever the locale): an optional sign,
// digits with at most one point (a digit on at least one side of it), an
// optional exponent. Nothing for "", "-", ".", a text that is not wholly
// such a number, one too large to be finite, or one outside the fields'
// range.
std::optional<double> ParseFieldNumber(const std::string& text);
// A value as the fields show it: "." the decimal point, at most six
// significant digits, no exponent within the fields' range.
std::string FormatFieldNumber(double value);
// The sides field: a whole number 0 to 16, else nothing.
std::optional<int> ParseSidesText(const std::string& text);

// The combo's entries and their render types: index 4 is render type 5.
int RenderTypeOfIndex(int index);
int IndexOfRenderType(int renderType);
// The string ids of the combo's entries in order.
const std::vector<unsigned>& RenderTypeTextIds();
// A curved wall's depth when it becomes one: above 100 or exactly 1 gives 50.
double CurvedWallDepth(double depth);

// The texture blend factor of the object brightness (0–10).
double BrightnessBlend(int brightness);

// A scene object as the property page sees it.
struct PropertyObject {
    int number = -1;
    int objectType = 0; // 1 image plane, 2 imported model, 3 house shell, 4 ground plane
    int renderType = 0;
    int sides = 0;
    double horz = 0, vert = 0, width = 0, height = 0, depth = 0, upDown = 0;
    int rotation = 0;
    double modelScale = 0;
};

// What the property page shows and which of its controls take input.
struct PropertyPage {
    int sides = 0;
    double horz = 0, vert = 0, width = 1.0, height = 1.0, depth = 0, upDown = 0;
    int renderTypeIndex = -1;
    int lightAngle = 0;
    int shadowIntensity = 50;
    int shadowSize = 15;
    int brightness = 5;
    int rotation = 0;
    int modelScale = 0;
    bool sidesOn = false, horzOn = false, vertOn = false, widthOn = false, heightOn = false, depthOn = false,
         upDownOn = false, renderTypeOn = false, modelScaleOn = false, rotationOn = false;
    // The light angle, shadow intensity and size sliders and the two buttons.
    bool sceneOn = true;
    // An editable plane shows depth 1 and the object takes it.
    bool objectDepthToOne = false;
};

// The page for the selected object (null: none); the sliders of the scene
// keep what page holds.
PropertyPage FillFromSelection(PropertyPage page, const PropertyObject* selected, bool previewing, int brightness);
// Whether the page takes input in field id now.
bool FieldEnabled(const PropertyPage& page, int id);

// One row of the object list.
struct ObjectItem {
    std::string description;
    int number = -1;
    bool visible = true;
};

// The scene of the active view as the workspace bar changes it.
class CWorkspaceTarget {
public:
    virtual ~CWorkspaceTarget() = default;
    virtual bool HasView() const = 0;
    virtual bool Previewing() const = 0;
    // The renderer's selected object; nothing without one.
    virtual std::optional<PropertyObject> Selected() const = 0;
    // Moves the selected object by (x, y, z), y up.
    virtual void Translate(double x, double y, double z) = 0;
    // Resizes the selected object by delta on a resize handle.
    virtual void Resize(double delta, int handle) = 0;
    // A curved wall or editable plane: the size set and the shape rebuilt.
    virtual void SetCurveHeight(double height) = 0;
    virtual void SetCurveDepth(double depth) = 0;
    virtual void SetSides(int sides) = 0;
    // The render type with the depth it takes, the object rebuilt.
    virtual void SetRenderType(int renderType, double depth) = 0;
    virtual void SetRotation(int degrees) = 0;
    virtual void ChangeAllWidths(double delta) = 0;
    virtual void ChangeAllHeights(double delta) = 0;
    virtual void ChangeAllSizes(double delta) = 0;
    virtual void SetAllToAxis() = 0;
    virtual void SetAllToStereo() = 0;
    virtual void SetSunAngles(int yaw, int pitch) = 0;
    virtual void SetShadowBrightness(int percent) = 0;
    // Every object's picture blended by factor with the colour below it.
    virtual void SetObjectBrightness(double factor) = 0;
    // The ObjectBrightness preference.
    virtual void StoreBrightness(int brightness) = 0;
    virtual int StoredBrightness() const = 0;
    virtual std::vector<ObjectItem> Objects() const = 0;
    virtual void SetVisibleAt(int index, bool visible) = 0;
    // Selects the object of that number; false when the scene has none.
    virtual bool SelectNumber(int number) = 0;
    virtual void Repaint() = 0;
    virtual void MarkModified() = 0;
    // What tells one active scene from another (compared, never followed);
    // null without one.
    virtual const void* ActiveScene() const { return nullptr; }
};

// The handlers; each true when it changed the scene.
// A text change of field id (1004, 1005, 1006, 1007, 1013, 1024): the
// change is taken against the object's present value, so the typed number
// is the result.
bool ApplyFieldText(CWorkspaceTarget& target, int id, const std::string& text);
bool ApplySidesText(CWorkspaceTarget& target, const std::string& text);
bool ApplyRenderTypeIndex(CWorkspaceTarget& target, int index);
// A step of spin 1020, 1021 or 1023 by delta.
bool ApplyChangeAll(CWorkspaceTarget& target, int spinId, double delta);
bool ApplyAllToAxis(CWorkspaceTarget& target);
bool ApplyAllToStereo(CWorkspaceTarget& target);
void ApplyLight(CWorkspaceTarget& target, int lightAngle, int shadowSize);
void ApplyShadowIntensity(CWorkspaceTarget& target, int intensity);
bool ApplyRotation(CWorkspaceTarget& target, int degrees);
// The model scale slider moved from before to value.
bool ApplyModelScale(CWorkspaceTarget& target, int value, int before);
void ApplyBrightness(CWorkspaceTarget& target, int brightness);
// The object list's check box of row index; the list is filled in scene
// order, so the row is the scene index.
bool ApplyItemCheck(CWorkspaceTarget& target, int index, bool checked);

// The bar's enabling on a refresh.
struct PanelState {
    bool clearList = false;
    bool enabled = false;
    // Whether the selection and the page are taken again.
    bool refill = false;
};
PanelState RefreshDecision(bool hasDocument, int lock, bool previewing);

// The thumbnail size dialog.
const std::vector<int>& ThumbnailSizes();
// The entry whose text starts with the stored size's; -1 for none.
int ThumbnailIndexOf(int stored);
// Sizes outside 25–80 are stored as 50.
int ThumbnailSizeToStore(int size);
// OK: the selected entry's size, the start size with none.
int ThumbnailOkSize(int selectedIndex, int startSize);
// The preview square's left edge, centred in a client width.
int ThumbnailPreviewLeft(int clientWidth, int size);

} // namespace solidor
