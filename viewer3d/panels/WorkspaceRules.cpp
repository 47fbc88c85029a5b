/*
 * Turns what the workspace bar's controls report into scene changes, and the selected object into
 * what the property page shows. Typed text goes through ParseFieldNumber; EditableSelection then
 * fetches the object and asks FillFromSelection and FieldEnabled whether the control takes input,
 * so the rules that grey a control also refuse its events. The handler calls the target and ends
 * in Done, which repaints and marks the project modified. The light, shadow and brightness
 * handlers repaint without that mark. No state is kept between calls: present values come from the
 * target.
 */
#include "viewer3d/panels/WorkspaceRules.h"

#include <charconv>
#include <cmath>

#include "base/hv/HvData.h"

namespace solidor {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "[sign]digits[.digits][e[sign]digits]" over the whole text, a digit on at
// least one side of the point; whether the mantissa has a non-zero digit.
bool IsWholeNumber(const std::string& text, bool& nonZero)
{
    // One cursor runs through the text and the parts are taken in order, so anything left over, a
    // trailing space or unit for instance, leaves i short of n and fails the last test.
    size_t i = 0;
    const size_t n = text.size();
    nonZero = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        ++i;
    size_t digits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++digits)
        nonZero = nonZero || text[i] != '0';
    if (i < n && text[i] == '.') {
        ++i;
        for (; i < n && IsDigit(text[i]); ++i, ++digits)
            nonZero = nonZero || text[i] != '0';
    }
    // Digits on both sides of the point share one count, so "5." and ".5" pass while "." and "-"
    // stop here.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '-' || text[i] == '+'))
            ++i;
        size_t exponent = 0;
        for (; i < n && IsDigit(text[i]); ++i)
            ++exponent;
        // An exponent mark needs a digit after it: "2e3" passes, "2e" and "2e+" do not.
        if (exponent == 0)
            return false;
    }
    return i == n;
}

// Image planes and plain objects pass; an imported model, house shell or ground plane has no size,
// sides or render type to edit on the page.
bool IsOrdinary(int objectType)
{
    return objectType != 2 && objectType != 3 && objectType != 4;
}

// For these two render types height and depth are set outright through SetCurveHeight and
// SetCurveDepth instead of by dragging a resize handle.
bool IsCurved(int renderType)
{
    return renderType == 3 || renderType == 5;
}

} // namespace

std::optional<double> ParseFieldNumber(const std::string& text)
{
    bool nonZero = false;
    // The form is checked before parsing because the parser's answer alone can't tell bad text
    // from a true zero.
    if (!IsWholeNumber(text, nonZero))
        return std::nullopt;
    const double value = HvData::ParseDouble(text.c_str(), static_cast<unsigned>(text.size()));
    // The parser answers 0 for a number too large to be finite.
    if (!std::isfinite(value) || (value == 0 && nonZero))
        return std::nullopt;
    // Both limits are allowed: "10000" passes, "10000.5" is refused rather than clamped.
    if (value < kFieldMin || value > kFieldMax)
        return std::nullopt;
    return value;
}

std::string FormatFieldNumber(double value)
{
    if (!std::isfinite(value))
        return "0";
    char text[64];
    // Six significant digits turn 1234.5678 into "1234.57". The longest such text, with sign,
    // point and exponent, fits easily in 64 characters, and to_chars writes no terminator, hence
    // the end pointer below.
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    return std::string(text, written.ptr);
}

std::optional<int> ParseSidesText(const std::string& text)
{
    const std::optional<double> value = ParseFieldNumber(text);
    // The value is tested, not the spelling, so "4.0" and "1e1" give 4 and 10, while "2.5" and
    // "17" give nothing. The range test also keeps the cast to int exact.
    if (!value || *value < 0 || *value > kSidesMax || std::floor(*value) != *value)
        return std::nullopt;
    return static_cast<int>(*value);
}

// Indexes 1 to 3 are their own render types; 0 and anything out of range give 0. IndexOfRenderType
// is the inverse for the five entries, and sends the entryless type 4 to index 0.
int RenderTypeOfIndex(int index)
{
    if (index == 4)
        return 5;
    return index >= 1 && index <= 3 ? index : 0;
}

int IndexOfRenderType(int renderType)
{
    if (renderType == 5)
        return 4;
    return renderType >= 0 && renderType <= 3 ? renderType : 0;
}

const std::vector<unsigned>& RenderTypeTextIds()
{
    // The order must match RenderTypeOfIndex: the fifth id belongs to index 4, and so to render
    // type 5.
    static const std::vector<unsigned> ids = {3503, 3504, 3505, 3506, 3509};
    return ids;
}

double CurvedWallDepth(double depth)
{
    // An editable plane has depth 1, so turning one into a curved wall gives it 50. A depth of
    // exactly 100 is kept, 120 becomes 50.
    return depth > 100 || depth == 1 ? 50.0 : depth;
}

double BrightnessBlend(int brightness)
{
    // Brightness 5 gives 0.5 and 10 gives 0. Nothing is clamped, so the caller keeps to 0–10.
    return brightness == 0 ? 1.0 : (10 - brightness) * 0.1;
}

// Works on its own copy of page and returns it. The enabling rules are laid over one another, so
// their order counts: everything on, then render type, then object type, then the preview, which
// overrides them all.
PropertyPage FillFromSelection(PropertyPage page, const PropertyObject* selected, bool previewing, int brightness)
{
    page.brightness = brightness;
    const auto allOff = [&page] {
        page.sidesOn = page.horzOn = page.vertOn = page.widthOn = page.heightOn = page.depthOn = page.upDownOn = false;
        page.renderTypeOn = page.modelScaleOn = page.rotationOn = false;
    };
    page.objectDepthToOne = false;
    // Without a selection the render type entry, rotation and model scale keep what page brought
    // in; they are only switched off.
    if (!selected) {
        page.sides = 0;
        page.horz = page.vert = page.width = page.height = page.depth = page.upDown = 0;
        allOff();
    } else {
        const PropertyObject& o = *selected;
        page.sides = o.sides;
        page.horz = o.horz;
        page.vert = o.vert;
        page.width = o.width;
        page.height = o.height;
        page.depth = o.depth;
        page.upDown = o.upDown;
        page.renderTypeIndex = IndexOfRenderType(o.renderType);
        page.rotation = o.rotation;
        // The slider holds whole steps in a unit that depends on the type: a house shell's 250
        // shows as 25, a model's 1.5 as 15. ApplyModelScale does the reverse.
        page.modelScale = static_cast<int>(o.objectType == 3 ? o.modelScale / 10 : o.modelScale * 10);
        page.sidesOn = page.horzOn = page.vertOn = page.widthOn = page.heightOn = page.depthOn = page.upDownOn = true;
        page.renderTypeOn = page.modelScaleOn = page.rotationOn = true;
        if (IsCurved(o.renderType))
            page.widthOn = page.sidesOn = false;
        if (o.renderType == 5) {
            page.depth = 1.0;
            page.objectDepthToOne = true;
            page.depthOn = false;
        }
        if (!IsOrdinary(o.objectType))
            page.widthOn = page.heightOn = page.depthOn = page.sidesOn = page.renderTypeOn = false;
        // Set last among the object rules, since the blanket switch-on above would leave the
        // slider on for objects without a model scale.
        page.modelScaleOn = o.objectType == 2 || o.objectType == 3;
    }
    if (previewing)
        allOff();
    page.sceneOn = !previewing;
    return page;
}

bool FieldEnabled(const PropertyPage& page, int id)
{
    switch (id) {
    case kIdFieldSides: return page.sidesOn;
    case kIdFieldHorz: return page.horzOn;
    case kIdFieldVert: return page.vertOn;
    case kIdFieldWidth: return page.widthOn;
    case kIdFieldHeight: return page.heightOn;
    case kIdFieldDepth: return page.depthOn;
    case kIdFieldUpDown: return page.upDownOn;
    case kIdComboRenderType: return page.renderTypeOn;
    case kIdSliderModelScale: return page.modelScaleOn;
    case kIdSliderRotate: return page.rotationOn;
    // Ids without a flag of their own, such as the light angle slider, follow sceneOn, which goes
    // off only during a preview.
    default: return page.sceneOn;
    }
}

namespace {

// The selected object and its page when the page takes input in field id.
std::optional<PropertyObject> EditableSelection(const CWorkspaceTarget& target, int id)
{
    if (!target.HasView() || target.Previewing())
        return std::nullopt;
    std::optional<PropertyObject> selected = target.Selected();
    if (!selected)
        return std::nullopt;
    // A fresh page is enough because only the enabling flags are read; the preview was already
    // ruled out above, and brightness has no part in them.
    const PropertyPage page = FillFromSelection(PropertyPage(), &*selected, false, 0);
    if (!FieldEnabled(page, id))
        return std::nullopt;
    return selected;
}

void Done(CWorkspaceTarget& target)
{
    target.Repaint();
    target.MarkModified();
}

} // namespace

bool ApplyFieldText(CWorkspaceTarget& target, int id, const std::string& text)
{
    const std::optional<double> value = ParseFieldNumber(text);
    if (!value)
        return false;
    const std::optional<PropertyObject> selected = EditableSelection(target, id);
    if (!selected)
        return false;
    const PropertyObject& o = *selected;
    const double v = *value;
    // The scene moves and resizes by differences: typing 120 where horz is 100 gives Translate(20,
    // 0, 0). Vert runs along z and upDown along y. An equal value returns early, so it neither
    // repaints nor marks the project.
    switch (id) {
    case kIdFieldHorz:
        if (v == o.horz)
            return false;
        target.Translate(v - o.horz, 0, 0);
        break;
    case kIdFieldVert:
        if (v == o.vert)
            return false;
        target.Translate(0, 0, v - o.vert);
        break;
    case kIdFieldUpDown:
        if (v == o.upDown)
            return false;
        target.Translate(0, v - o.upDown, 0);
        break;
    case kIdFieldWidth:
        if (IsCurved(o.renderType) || v == o.width)
            return false;
        target.Resize(v - o.width, 0);
        break;
    case kIdFieldHeight:
        if (v == o.height)
            return false;
        // A curved shape takes the new height itself, the others the difference on handle 3.
        if (IsCurved(o.renderType))
            target.SetCurveHeight(v);
        else
            target.Resize(v - o.height, 3);
        break;
    case kIdFieldDepth:
        if (o.renderType == 3) {
            if (v == o.depth)
                return false;
            target.SetCurveDepth(v);
        } else if (o.renderType == 5) {
            target.SetCurveDepth(1.0);
        } else {
            if (v == o.depth)
                return false;
            target.Resize(v - o.depth, 6);
        }
        break;
    default:
        return false;
    }
    Done(target);
    return true;
}

bool ApplySidesText(CWorkspaceTarget& target, const std::string& text)
{
    const std::optional<int> sides = ParseSidesText(text);
    if (!sides)
        return false;
    const std::optional<PropertyObject> selected = EditableSelection(target, kIdFieldSides);
    if (!selected || selected->sides == *sides)
        return false;
    target.SetSides(*sides);
    Done(target);
    return true;
}

bool ApplyRenderTypeIndex(CWorkspaceTarget& target, int index)
{
    // A combo without a choice reports a negative index, which must not pass as render type 0.
    if (index < 0)
        return false;
    const std::optional<PropertyObject> selected = EditableSelection(target, kIdComboRenderType);
    if (!selected)
        return false;
    const int renderType = RenderTypeOfIndex(index);
    // Other types keep the present depth. From depth 300, index 3 passes 50 and index 4 passes 1.
    double depth = selected->depth;
    if (renderType == 3)
        depth = CurvedWallDepth(depth);
    else if (renderType == 5)
        depth = 1.0;
    target.SetRenderType(renderType, depth);
    Done(target);
    return true;
}

bool ApplyChangeAll(CWorkspaceTarget& target, int spinId, double delta)
{
    // These spins act on the whole scene, so a view is required but no selection.
    if (!target.HasView() || target.Previewing() || delta == 0)
        return false;
    switch (spinId) {
    case kIdSpinAllWidth: target.ChangeAllWidths(delta); break;
    case kIdSpinAllHeight: target.ChangeAllHeights(delta); break;
    case kIdSpinAllSize: target.ChangeAllSizes(delta); break;
    // An unknown spin leaves before Done, so the project is not marked for nothing.
    default: return false;
    }
    Done(target);
    return true;
}

bool ApplyAllToAxis(CWorkspaceTarget& target)
{
    if (!target.HasView() || target.Previewing())
        return false;
    target.SetAllToAxis();
    Done(target);
    return true;
}

bool ApplyAllToStereo(CWorkspaceTarget& target)
{
    if (!target.HasView() || target.Previewing())
        return false;
    target.SetAllToStereo();
    Done(target);
    return true;
}

void ApplyLight(CWorkspaceTarget& target, int lightAngle, int shadowSize)
{
    if (!target.HasView())
        return;
    target.SetSunAngles(lightAngle, shadowSize);
    target.Repaint();
}

void ApplyShadowIntensity(CWorkspaceTarget& target, int intensity)
{
    if (!target.HasView())
        return;
    // The slider counts darkness and the target brightness: intensity 70 is sent as 30.
    target.SetShadowBrightness(100 - intensity);
    target.Repaint();
}

bool ApplyRotation(CWorkspaceTarget& target, int degrees)
{
    const std::optional<PropertyObject> selected = EditableSelection(target, kIdSliderRotate);
    if (!selected || selected->rotation == degrees)
        return false;
    target.SetRotation(degrees);
    // The rotation is saved with the project.
    Done(target);
    return true;
}

bool ApplyModelScale(CWorkspaceTarget& target, int value, int before)
{
    const std::optional<PropertyObject> selected = EditableSelection(target, kIdSliderModelScale);
    if (!selected || value == before)
        return false;
    // The slider's place is turned back into the type's own unit: 25 gives 250 for a house shell,
    // 15 gives 1.5 for a model.
    if (selected->objectType == 3)
        target.Resize(value * 10.0, 10);
    else if (selected->objectType == 2)
        target.Resize(value / 10.0, 10);
    else
        target.Resize(value - before, 10);
    // The model's size is saved with the project.
    Done(target);
    return true;
}

void ApplyBrightness(CWorkspaceTarget& target, int brightness)
{
    // Stored before the view is looked for, so the preference is kept even with no project open.
    target.StoreBrightness(brightness);
    if (!target.HasView())
        return;
    target.SetObjectBrightness(BrightnessBlend(brightness));
    target.Repaint();
}

bool ApplyItemCheck(CWorkspaceTarget& target, int index, bool checked)
{
    if (!target.HasView() || index < 0)
        return false;
    const std::vector<ObjectItem> items = target.Objects();
    // The row is checked against a list read now, and a box that already agrees with the scene
    // does nothing.
    if (index >= static_cast<int>(items.size()) || items[static_cast<size_t>(index)].visible == checked)
        return false;
    target.SetVisibleAt(index, checked);
    // Visibility is saved with the project.
    Done(target);
    return true;
}

PanelState RefreshDecision(bool hasDocument, int lock, bool previewing)
{
    PanelState state;
    // Decided before the lock and preview test, so the list is cleared without a document even
    // while refreshes are held back.
    state.clearList = !hasDocument;
    if (lock != 0 || previewing)
        return state;
    state.enabled = hasDocument;
    state.refill = hasDocument;
    return state;
}

const std::vector<int>& ThumbnailSizes()
{
    static const std::vector<int> sizes = {25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80};
    return sizes;
}

int ThumbnailIndexOf(int stored)
{
    const std::string start = std::to_string(stored);
    const std::vector<int>& sizes = ThumbnailSizes();
    // The comparison is by leading text, and the first hit wins: 50 and 5 both give index 5, 52
    // gives -1.
    for (size_t i = 0; i < sizes.size(); ++i)
        if (std::to_string(sizes[i]).rfind(start, 0) == 0)
            return static_cast<int>(i);
    return -1;
}

int ThumbnailSizeToStore(int size)
{
    return size < 25 || size > 80 ? 50 : size;
}

int ThumbnailOkSize(int selectedIndex, int startSize)
{
    const std::vector<int>& sizes = ThumbnailSizes();
    const int size = selectedIndex >= 0 && selectedIndex < static_cast<int>(sizes.size())
        ? sizes[static_cast<size_t>(selectedIndex)]
        : startSize;
    // The start size goes through the same limit, so OK with no entry chosen and a start size of
    // 20 gives 50.
    return ThumbnailSizeToStore(size);
}

int ThumbnailPreviewLeft(int clientWidth, int size)
{
    // A square wider than the client area gets a negative edge: 80 in 40 starts at -20.
    return (clientWidth - size) / 2;
}

} // namespace solidor
