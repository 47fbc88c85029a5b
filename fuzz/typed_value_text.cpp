// The typed value control reading what the user typed, under any text: the
// first byte chooses the field (one, two or three numbers, linked or free,
// the class, the checks), the rest is the edit text. A text that reads gives
// finite numbers; a text that does not read leaves the stored numbers as they
// were; the apply-on-focus-loss switch is always put back.
#include "fuzz/support/FuzzKtApp.h"
#include "fuzz/support/FuzzSeeds.h"
#include "core/entities/KtCtlData.h"
#include "core/util/KtDwgUnits.h"
#include "core/util/KtNumberSettings.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Stands in for the edit window with a plain string: text goes in and out unchanged, while focus,
// selection, clipboard and spin button are reported as absent.
class Edit : public KtCtlDataWindow {
public:
    std::string GetText() const override { return text; }
    void SetText(const std::string& t) override { text = t; }
    bool IsModified() const override { return false; }
    void SetModified(bool) override {}
    void SelectAll() override {}
    void TakeFocus() override {}
    bool HasFocus() const override { return false; }
    void EnableField(bool) override {}
    bool HasSelection() const override { return false; }
    bool ClipboardHasText() const override { return false; }
    void Cut() override {}
    void Copy() override {}
    void Paste() override {}
    bool CreateSpin1(int, int, int) override { return false; }
    bool HasSpin() const override { return false; }
    void MoveWindows(const CRect&) override {}
    void Repaint() override {}
    PfWindow* Window() override { return nullptr; }

    std::string text;
};

// Ignores its arguments; TheEdit relies on the result being an Edit.
std::unique_ptr<KtCtlDataWindow> MakeEdit(KtCtlData&, const CRect&, bool) { return std::make_unique<Edit>(); }

class Field : public KtCtlData {
public:
    bool Init() override { return true; }
    // The cast is unchecked, so Setup must have installed MakeEdit before the field is created.
    Edit& TheEdit() { return *static_cast<Edit*>(GetEdit()); }
};

// Fixes the decimal character to a point and lets each input choose the list separator; other
// settings keep their defaults.
class Separators : public KtNumberSettingSource {
public:
    int32_t NumberSetting(int id) override
    {
        if (id == kDecimalChar)
            return '.';
        if (id == kSeparatorChar)
            return separator;
        return KtDefaultNumberSetting(id);
    }
    int32_t separator = ',';
};

// One object for the whole run: Setup installs it and each input then changes its separator in
// place.
Separators& TheSeparators()
{
    static Separators separators;
    return separators;
}

// Does its work on the first call only. The drawing units are static because their address is
// handed over and must outlive this call.
void Setup()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    FuzzInstallKtApp();
    KtSetNumberSettingSource(&TheSeparators());
    static KtDwgUnitValues drawing;
    KtSetCurrentDrawingUnits(&drawing);
    KtCtlDataSetWindowFactory(MakeEdit);
}

// Eight entries, matching the three bits of the first byte that pick one. 0x10101 and 0x204 get
// their own handling below.
const std::uint32_t kClasses[] = {0x10103, 0x20508, 0x4020103, 0x30103, 0x10101, 0xA0103, 0x204, 0x24020103};
// The entries with 0x100 are the ones that also get SetConstrain.
const std::uint32_t kShapes[] = {0x20, 0x40, 0x80, 0x40 | 0x100, 0x80 | 0x100};

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        std::string("\x00") + "1.5",
        std::string("\x02") + "1, 2, 3",
        std::string("\x12") + "12', 6\", 3m, 4",
        std::string("\x05") + "1,,2",
        std::string("\x0a") + "45, 30",
        std::string("\x04") + "=2*(3+4)",
        std::string("\x20") + "1e309",
        std::string("\x21") + "nan",
        std::string("\x22") + "\xff\xfe\x00" "5",
        std::string("\x23") + std::string(300, '9'),
        std::string("\x41") + "1;2;3",
        std::string("\x80") + "11",
        std::string("\x06") + ",",
        std::string("\x07") + "",
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Setup();
    if (size == 0)
        return 0;
    // One byte drives every choice, and the bits overlap. For example 0x12 is 18: 18 % 5 picks
    // shape 3 (0x40 | 0x100), 18 >> 3 picks class 2 (0x4020103), and the clear high bits mean no
    // checks and a comma.
    const std::uint8_t pick = data[0];
    const std::uint32_t shape = kShapes[pick % 5];
    const std::uint32_t dataClass = kClasses[(pick >> 3) % 8];
    const std::uint32_t checks = (pick & 0x40) ? 0x01 | 0x02 : 0;
    // Set for every input, since the object keeps the value of the previous one.
    TheSeparators().separator = (pick & 0x80) ? ';' : ',';
    const bool before = (pick & 0x04) != 0;
    // Both states are tried, so a parser that merely forces the switch to one value is caught.
    KtCtlSetApplyOnFocusLoss(before);

    Field field;
    if (dataClass == 0x10101)
        field.CreateInteger(0, shape | 0x8000, dataClass, 0, 5, 1, 10);
    else
        field.CreateNumber(0, shape | checks, dataClass, 0, 1, 2, 3, false);
    if (shape & 0x100)
        field.SetConstrain(pick & 1);
    double old[3] = {};
    field.GetNumber(&old[0], &old[1], &old[2]);

    // Assigned by length, so zero bytes stay inside the text; a one-byte input gives an empty
    // text.
    field.TheEdit().text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    const int read = field.ParseNumber();
    // Tested before the result is looked at, so it holds for texts that read and texts that do
    // not.
    if (KtCtlApplyOnFocusLoss() != before)
        std::abort();
    double now[3] = {};
    field.GetNumber(&now[0], &now[1], &now[2]);
    // For this class only the switch is checked, not the numbers.
    if (dataClass == 0x204)
        return 0;
    if (!read) {
        for (int i = 0; i < 3; ++i)
            if (!(now[i] == old[i] || (std::isnan(now[i]) && std::isnan(old[i]))))
                std::abort();
        return 0;
    }
    // All three are tested whatever the field's shape; now starts at zero, so an entry left
    // unwritten passes.
    for (double v : now)
        if (!std::isfinite(v))
            std::abort();
    return 0;
}
