// A library of 2,000 plants written through the library writer, each with
// both previews, for the benches of the lists that show a library's
// pictures; and their peer, libgsf opening the file and decoding every
// preview of it straight from its streams.
#pragma once

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchSymbolLibrary.h"
#include "core/document/KtDwg.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "core/symbols/KtSlb.h"
#include "platform/PfImage.h"

namespace bench {

inline constexpr int kPreviewSymbols = 2000;

// Names in an order of their own (a multiplicative walk), so that the list
// has to sort them.
inline std::string PlantName(int i)
{
    return "Plant " + std::to_string((i * 7919) % kPreviewSymbols + 10000);
}

inline KtDbSymbol* DefinePlant(KtDwg& dwg, const std::string& name, double size)
{
    auto* s = new KtDbSymbol;
    s->SetName(name.c_str());
    s->SetType("Tree");
    if (s->AddToDwg(dwg.EntityHost(), nullptr, 0) < 0)
        std::abort();
    KtDbList* list = s->GetEntList(kSymList2D);
    list->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), size), true);
    list->Add(new KtDbLine(KtGePoint3d(-size, 0, 0), KtGePoint3d(size, size / 2, 0)), true);
    return s;
}

struct PreviewLibrary : BenchSymbolLibrary {
    explicit PreviewLibrary(const std::string& folderPrefix)
        : BenchSymbolLibrary(folderPrefix, kPreviewSymbols,
                             [](KtDwg& dwg, int i) { return DefinePlant(dwg, PlantName(i), 1 + i % 9); })
    {
        KtSlbRO reader(path);
        for (int i = 0; i < reader.GetCount(); ++i)
            storages.push_back(reader.Storage(i));
    }

    std::vector<std::string> storages; // directory order
};

// ---- the libgsf peer ----------------------------------------------------------------------------

inline GsfInput* GsfChild(GsfInput* parent, const char* name)
{
    return GSF_IS_INFILE(parent) ? gsf_infile_child_by_name(GSF_INFILE(parent), name) : nullptr;
}

inline bool GsfReadStream(GsfInput* parent, const char* name, std::vector<uint8_t>& out)
{
    GsfInput* stream = GsfChild(parent, name);
    if (!stream)
        return false;
    const gsf_off_t size = gsf_input_size(stream);
    out.assign(static_cast<size_t>(size), 0);
    const bool ok = size == 0 || gsf_input_read(stream, static_cast<size_t>(size), out.data()) != nullptr;
    g_object_unref(stream);
    return ok;
}

// Opens the file and decodes both previews of every symbol, in directory
// order; images[i] = {small, colour}.
inline std::vector<std::pair<PfImage, PfImage>> GsfPreviews(const PreviewLibrary& f)
{
    std::vector<std::pair<PfImage, PfImage>> images(f.storages.size());
    GsfInput* input = gsf_input_stdio_new(f.path.c_str(), nullptr);
    GsfInfile* root = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    if (!root)
        std::abort();
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < f.storages.size(); ++i) {
        GsfInput* symbol = GsfChild(GSF_INPUT(root), f.storages[i].c_str());
        GsfInput* bitmaps = symbol ? GsfChild(symbol, "Bitmaps") : nullptr;
        if (!bitmaps || !GsfReadStream(bitmaps, "Small", bytes) || images[i].first.LoadBmp(bytes) != PfBmpStatus::Ok ||
            !GsfReadStream(bitmaps, "Color", bytes) || images[i].second.LoadBmp(bytes) != PfBmpStatus::Ok)
            std::abort();
        g_object_unref(bitmaps);
        g_object_unref(symbol);
    }
    g_object_unref(root);
    g_object_unref(input);
    return images;
}

// ---- the check ----------------------------------------------------------------------------------

inline bool CaseLess(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace bench
