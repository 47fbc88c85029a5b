#pragma once
// Compound files for the reader's and the writer's tests, written by libgsf
// directly rather than by the code under test: a tree of storages and streams,
// storages with class ids where given.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace PfCompoundTestFile {

struct Node {
    std::string name;
    bool storage = false;
    std::string data;
    std::vector<Node> children;
    std::string classId; // 16 bytes, or empty
};

inline Node Stream(std::string name, std::string data) { return Node{std::move(name), false, std::move(data), {}, {}}; }
inline Node Storage(std::string name, std::vector<Node> children, std::string classId = {})
{
    return Node{std::move(name), true, {}, std::move(children), std::move(classId)};
}

inline void WriteChildren(GsfOutfile* parent, const std::vector<Node>& nodes)
{
    for (const Node& n : nodes) {
        GsfOutput* child = gsf_outfile_new_child(parent, n.name.c_str(), n.storage);
        ASSERT_NE(child, nullptr);
        if (n.storage) {
            if (n.classId.size() == 16)
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child),
                                               reinterpret_cast<const guint8*>(n.classId.data()));
            WriteChildren(GSF_OUTFILE(child), n.children);
        } else if (!n.data.empty()) {
            ASSERT_TRUE(gsf_output_write(child, n.data.size(), reinterpret_cast<const guint8*>(n.data.data())));
        }
        gsf_output_close(child);
        g_object_unref(child);
    }
}

inline void WriteCompound(const std::filesystem::path& path, const std::vector<Node>& root,
                          const std::string& rootClassId = {})
{
    GsfOutput* sink = gsf_output_stdio_new(path.c_str(), nullptr);
    ASSERT_NE(sink, nullptr);
    GsfOutfile* file = gsf_outfile_msole_new(sink);
    g_object_unref(sink);
    if (rootClassId.size() == 16)
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(file), reinterpret_cast<const guint8*>(rootClassId.data()));
    WriteChildren(file, root);
    gsf_output_close(GSF_OUTPUT(file));
    g_object_unref(file);
}

// n bytes of a pattern that differs with the seed and along the stream.
inline std::string Bytes(std::size_t n, unsigned seed)
{
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
    return s;
}

} // namespace PfCompoundTestFile
