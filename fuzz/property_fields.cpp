// The workspace bar's typed fields: any bytes, the first choosing the field,
// the rest its text. A text is read only when it is wholly a finite number
// within the fields' range; an edit leaves the selected object's value at
// exactly the typed number, and a text that is not read changes nothing.
#include <cmath>
#include <cstdlib>
#include <string>

#include "fuzz/support/FuzzSeeds.h"
#include "viewer3d/panels/WorkspaceRules.h"

using namespace solidor;

namespace {

// One picture object whose values the handlers change.
class OneObject : public CWorkspaceTarget {
public:
    bool HasView() const override { return true; }
    bool Previewing() const override { return false; }
    // Hands out a copy, so the code under test can alter the object only through the methods
    // below, where the change is counted.
    std::optional<PropertyObject> Selected() const override { return object; }
    // The second argument moves upDown and the third moves vert. The move is relative: to bring
    // horz from 3 to a typed -5, the caller has to pass x = -8.
    void Translate(double x, double y, double z) override
    {
        object.horz += x;
        object.upDown += y;
        object.vert += z;
        ++changes;
    }
    void Resize(double delta, int handle) override
    {
        // Handle 0 is the width, 3 the height and any other the depth. The change is a difference
        // too: a typed width of 12.5 over 10 needs a delta of 2.5.
        double* value = handle == 0 ? &object.width : handle == 3 ? &object.height : &object.depth;
        *value += delta;
        ++changes;
    }
    // These setters take the new value itself, not a difference, so height and depth can be
    // reached both here and through Resize.
    void SetCurveHeight(double h) override { object.height = h, ++changes; }
    void SetCurveDepth(double d) override { object.depth = d, ++changes; }
    void SetSides(int s) override { object.sides = s, ++changes; }
    // Counted without storing anything: a field edit that wrongly ended in one of these would
    // leave the field's value unmoved and fail the checks at the end.
    void SetRenderType(int, double) override { ++changes; }
    void SetRotation(int) override { ++changes; }
    void ChangeAllWidths(double) override { ++changes; }
    void ChangeAllHeights(double) override { ++changes; }
    void ChangeAllSizes(double) override { ++changes; }
    void SetAllToAxis() override { ++changes; }
    void SetAllToStereo() override { ++changes; }
    void SetSunAngles(int, int) override {}
    void SetShadowBrightness(int) override {}
    void SetObjectBrightness(double) override {}
    void StoreBrightness(int) override {}
    int StoredBrightness() const override { return 0; }
    std::vector<ObjectItem> Objects() const override { return {}; }
    void SetVisibleAt(int, bool) override {}
    bool SelectNumber(int) override { return false; }
    void Repaint() override {}
    void MarkModified() override { modified = true; }

    PropertyObject object;
    // Counts calls, not differences: a Translate by 0 counts as well, so an edit reported as no
    // change must not call a counted method at all.
    int changes = 0;
    bool modified = false;
};

// The order matters to the seeds, whose first byte is an index here: 2 is the width and 6 the
// sides. Larger bytes wrap round, so 9 gives 9 % 7 = 2, the width again.
const int kFields[] = {kIdFieldHorz, kIdFieldVert, kIdFieldWidth, kIdFieldHeight, kIdFieldDepth, kIdFieldUpDown,
    kIdFieldSides};

double ValueOf(const PropertyObject& o, int id)
{
    switch (id) {
    case kIdFieldHorz: return o.horz;
    case kIdFieldVert: return o.vert;
    case kIdFieldWidth: return o.width;
    case kIdFieldHeight: return o.height;
    case kIdFieldDepth: return o.depth;
    case kIdFieldUpDown: return o.upDown;
    default: return o.sides;
    }
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    // The explicit length of 1 keeps the "\x00" selector, which would otherwise end the literal
    // and leave an empty string.
    return {std::string("\x00", 1) + "-5", std::string("\x01", 1) + "12.5", std::string("\x02", 1) + "0.5",
        std::string("\x03", 1) + "-", std::string("\x04", 1) + "1e400", std::string("\x05", 1) + "NaN",
        std::string("\x06", 1) + "16", std::string("\x06", 1) + "17", std::string("\x02", 1) + "0x10",
        std::string("\x02", 1) + "12abc", std::string("\x00", 1) + "--5", std::string("\x01", 1) + "-10001",
        std::string("\x01", 1) + "10000", std::string("\x02", 1) + "\xd9\xa1\xd9\xa2", std::string("\x03", 1) + ".",
        std::string("\x03", 1) + "", std::string("\x00", 1) + std::string(10000, '7')};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int id = kFields[data[0] % (sizeof kFields / sizeof kFields[0])];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::optional<double> value = ParseFieldNumber(text);
    // The finite test is needed beside the range: NaN compares false with both limits and would
    // pass them.
    if (value && (!std::isfinite(*value) || *value < kFieldMin || *value > kFieldMax))
        std::abort();
    const std::optional<int> sides = ParseSidesText(text);
    // A side count must agree with the general number reader: "16" may give 16 in both, while
    // "4.5" must give no count, as no whole number equals 4.5.
    if (sides && (*sides < 0 || *sides > kSidesMax || !value || *value != *sides))
        std::abort();

    OneObject scene;
    scene.object.width = 10;
    scene.object.height = 8;
    scene.object.depth = 2;
    scene.object.horz = 3;
    scene.object.sides = 4;
    // Taken before the edit, because the handlers change scene.object in place.
    const PropertyObject before = scene.object;
    const bool changed = id == kIdFieldSides ? ApplySidesText(scene, text) : ApplyFieldText(scene, id, text);
    // What counts as read depends on the field: "12.5" is a number for the width but not for the
    // sides.
    const std::optional<double> read = id == kIdFieldSides ? (sides ? std::optional<double>(*sides) : std::nullopt)
                                                          : value;
    if (!read) {
        // Nothing read: nothing changes.
        if (changed || scene.changes != 0 || scene.modified)
            std::abort();
        return 0;
    }
    const double now = ValueOf(scene.object, id);
    if (changed) {
        // Moves and resizes add a difference to the old value, so rounding is allowed for: 1e-9 up
        // to a size of 1, and in proportion above it. Without a change the comparison below is
        // exact, as when "10" is typed over the width of 10.
        if (!scene.modified || std::abs(now - *read) > 1e-9 * std::max(1.0, std::abs(*read)))
            std::abort();
    } else if (scene.changes != 0 || now != ValueOf(before, id) || now != *read) {
        // Nothing to change only when the value was already the typed one.
        std::abort();
    }
    return 0;
}
