// The view record of the drawing file under any bytes: a record is either
// taken whole, and written out again gives the bytes read (field 6 standing
// for field 5 too), or refused with the stream's or the file's error, the
// view as it was.
#include "core/render/KtView.h"
#include "core/stream/KtFileException.h"
#include "core/stream/KtLoad.h"
#include "core/stream/KtSaveContext.h"
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfFile.h"

#include <cstdlib>
#include <cstring>

namespace {

std::vector<std::uint8_t> Saved(const KtView& view)
{
    PfMemFile file;
    KtSaveContext save(nullptr, &file);
    view.Save_CAD3D(save);
    save.Flush();
    return file.GetData();
}

std::string AsText(const std::vector<std::uint8_t>& b)
{
    return std::string(b.begin(), b.end());
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    KtView plan(nullptr, 0, nullptr, nullptr, nullptr);
    KtGeBox2d box(0, 0, 10, 10);
    plan.SetView2d(CRect(0, 0, 400, 200), box, nullptr);
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(40, -30, 25), KtGePoint3d(2, 3, 0));
    std::string nanZoom = AsText(Saved(plan));
    std::memset(&nanZoom[956], 0xFF, 8);
    return {AsText(Saved(plan)), AsText(Saved(view)), AsText(Saved(view)).substr(0, 500), nanZoom, std::string(964, '\0')};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KtView view(nullptr, KtView::k3D, nullptr, nullptr, nullptr);
    view.SetView(KtGePoint3d(1, 2, 3), KtGePoint3d(0, 0, 0));
    const std::vector<std::uint8_t> before = Saved(view);
    PfMemFile file(std::vector<std::uint8_t>(data, data + size));
    KtLoad load(nullptr, &file);
    try {
        view.Load_CAD3D(load);
    } catch (const PfArchiveError&) {
        if (Saved(view) != before)
            std::abort();
        return 0;
    } catch (const KtFileException&) {
        if (Saved(view) != before)
            std::abort();
        return 0;
    }
    if (size < 964)
        std::abort(); // a short record cannot have been read whole
    std::vector<std::uint8_t> expected(data, data + 964);
    std::memcpy(&expected[80], &expected[112], 32); // field 6 stands for field 5
    if (Saved(view) != expected)
        std::abort();
    return 0;
}
