#pragma once
// What the symbol library tests share: the drawing set-up, a folder of their
// own, symbol definitions to store, and library files written by hand: the
// records byte by byte from the file's layout, the container through libgsf
// itself (not through the program's writer).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include "core/document/tests/KtDwgFileFixture.h"
#include "core/entities/KtDbCircle.h"
#include "core/entities/KtDbLine.h"
#include "core/entities/KtDbList.h"
#include "core/entities/KtDbSymbol.h"
#include "geometry/primitives/KtGePoint.h"

class KtSlbFixture : public KtDwgFileFixture {
protected:
    using Bytes = std::vector<uint8_t>;

    void SetUp() override
    {
        KtDwgFileFixture::SetUp();
        m_dwg = NewDrawing();
    }
    void TearDown() override
    {
        m_dwg.reset();
        KtDwgFileFixture::TearDown();
    }

    std::string Path(const std::string& name) const { return m_folder + "/" + name; }

    // A definition of the drawing: a line in its 2D list (none with
    // empty2d), a circle in its 3D list with with3d.
    KtDbSymbol* Define(const std::string& name, int32_t objectId = -1, bool empty2d = false, bool with3d = false,
                       double size = 1)
    {
        auto* s = new KtDbSymbol;
        s->SetName(name.c_str());
        s->SetType("Tree");
        s->SetDescription(("About " + name).c_str());
        EXPECT_GE(s->AddToDwg(m_dwg->EntityHost(), nullptr, 0), 0) << name;
        if (!empty2d)
            s->GetEntList(kSymList2D)->Add(new KtDbLine(KtGePoint3d(0, 0, 0), KtGePoint3d(size, 2 * size, 0)), true);
        if (with3d)
            s->GetEntList(kSymList3D)->Add(new KtDbCircle(KtGePoint3d(0, 0, 0), size), true);
        s->SetObjectID(objectId);
        return s;
    }

    // ---- Hand-written records ------------------------------------------------------------------
    static void Text(Bytes& entry, size_t offset, size_t size, const std::string& text)
    {
        ASSERT_LT(text.size(), size);
        std::memcpy(entry.data() + offset, text.data(), text.size());
    }
    static void Le32(Bytes& b, size_t offset, uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b[offset + k] = uint8_t(v >> (8 * k));
    }
    static Bytes VersionRecord(uint16_t version)
    {
        Bytes b(62, 0);
        b[0] = uint8_t(version);
        b[1] = uint8_t(version >> 8);
        const char banner[] = "Test library";
        std::memcpy(b.data() + 2, banner, sizeof banner - 1);
        return b;
    }
    // Entries of the three layouts, fields at the layout's offsets.
    static Bytes Entry514(const std::string& name, const std::string& type, const std::string& description,
                          const std::string& storage, uint32_t flags, int32_t objectId)
    {
        Bytes e(200, 0);
        Text(e, 0, 64, name);
        Text(e, 64, 32, type);
        Text(e, 96, 64, description);
        Text(e, 160, 32, storage);
        Le32(e, 192, flags);
        Le32(e, 196, uint32_t(objectId));
        return e;
    }
    static Bytes Entry513(const std::string& name, const std::string& type, const std::string& description,
                          const std::string& storage, uint32_t flags)
    {
        Bytes e(152, 0);
        Text(e, 0, 32, name);
        Text(e, 32, 16, type);
        Text(e, 48, 64, description);
        Text(e, 112, 32, storage);
        Le32(e, 144, flags);
        Le32(e, 148, 0xDEADBEEF); // not used
        return e;
    }
    static Bytes Entry512(const std::string& name, const std::string& type, const std::string& description,
                          uint32_t flags)
    {
        Bytes e(120, 0);
        Text(e, 0, 32, name);
        Text(e, 32, 16, type);
        Text(e, 48, 64, description);
        Le32(e, 112, flags);
        Le32(e, 116, 0xDEADBEEF);
        return e;
    }
    static void Append(Bytes& to, const Bytes& more) { to.insert(to.end(), more.begin(), more.end()); }

    // A compound file from paths ("A", "A/B"; a trailing "/" marks a storage)
    // to stream contents, written by libgsf in the order given.
    static bool WriteRaw(const std::string& path, const std::vector<std::pair<std::string, Bytes>>& nodes)
    {
        GError* error = nullptr;
        GsfOutput* out = gsf_output_stdio_new(path.c_str(), &error);
        if (!out) {
            if (error)
                g_error_free(error);
            return false;
        }
        GsfOutfile* root = gsf_outfile_msole_new(out);
        std::map<std::string, GsfOutfile*> storages{{"", root}};
        std::vector<GsfOutput*> open;
        for (const auto& [name, data] : nodes) {
            const bool storage = !name.empty() && name.back() == '/';
            const std::string bare = storage ? name.substr(0, name.size() - 1) : name;
            const size_t slash = bare.rfind('/');
            const std::string parent = slash == std::string::npos ? "" : bare.substr(0, slash);
            const std::string leaf = slash == std::string::npos ? bare : bare.substr(slash + 1);
            GsfOutput* child = gsf_outfile_new_child(storages.at(parent), leaf.c_str(), storage);
            if (!child)
                return false;
            if (storage)
                storages[bare] = GSF_OUTFILE(child);
            else if (!data.empty())
                gsf_output_write(child, data.size(), data.data());
            open.push_back(child);
        }
        for (auto it = open.rbegin(); it != open.rend(); ++it) {
            gsf_output_close(*it);
            g_object_unref(*it);
        }
        // Closing the root completes the file and closes its output.
        gsf_output_close(GSF_OUTPUT(root));
        g_object_unref(root);
        g_object_unref(out);
        return true;
    }

    // A stream of a compound file read by libgsf itself; false when absent.
    static bool ReadRaw(const std::string& path, const std::vector<std::string>& names, Bytes& out)
    {
        GError* error = nullptr;
        GsfInput* in = gsf_input_stdio_new(path.c_str(), &error);
        if (!in) {
            if (error)
                g_error_free(error);
            return false;
        }
        GsfInfile* root = gsf_infile_msole_new(in, &error);
        g_object_unref(in);
        if (!root) {
            if (error)
                g_error_free(error);
            return false;
        }
        GsfInput* at = GSF_INPUT(g_object_ref(root));
        bool ok = true;
        for (const std::string& name : names) {
            GsfInput* child = GSF_IS_INFILE(at) ? gsf_infile_child_by_name(GSF_INFILE(at), name.c_str()) : nullptr;
            g_object_unref(at);
            at = child;
            if (!at) {
                ok = false;
                break;
            }
        }
        if (ok) {
            const gsf_off_t size = gsf_input_size(at);
            out.assign(size_t(size), 0);
            ok = size == 0 || gsf_input_read(at, size_t(size), out.data()) != nullptr;
        }
        if (at)
            g_object_unref(at);
        g_object_unref(root);
        return ok;
    }

    static Bytes FileBytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const std::string& path, const Bytes& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }

    // The texts of the message boxes shown since the last call.
    std::vector<std::string> Boxes()
    {
        std::vector<std::string> texts;
        for (const auto& box : m_out.boxes)
            texts.push_back(box.text);
        m_out.boxes.clear();
        return texts;
    }

    std::unique_ptr<KtDwg> m_dwg;
};
