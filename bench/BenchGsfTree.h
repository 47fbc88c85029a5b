#pragma once
// A compound file read with libgsf alone: every storage (a path ending in
// "/") and stream by its path from the root ("/Directory", "/S1/Halvern2D").
// The benches compare the files the libraries write with it.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace bench {

using GsfTree = std::map<std::string, std::vector<uint8_t>>;

// Adds every child of in below at to out; a stream libgsf lists but cannot
// read ends the bench, so no check compares bytes never read.
inline void WalkGsfTree(GsfInfile* in, const std::string& at, GsfTree& out)
{
    const int count = gsf_infile_num_children(in);
    for (int i = 0; i < count; ++i) {
        GsfInput* child = gsf_infile_child_by_index(in, i);
        const char* name = gsf_infile_name_by_index(in, i);
        if (!child || !name)
            std::abort();
        const std::string path = at + "/" + name;
        if (GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0) {
            out[path + "/"];
            WalkGsfTree(GSF_INFILE(child), path, out);
        } else {
            std::vector<uint8_t>& bytes = out[path];
            bytes.resize(static_cast<size_t>(gsf_input_size(child)));
            if (!bytes.empty() && !gsf_input_read(child, bytes.size(), bytes.data()))
                std::abort();
        }
        g_object_unref(child);
    }
}

// The file's tree; empty when libgsf cannot open it.
inline GsfTree ReadGsfTree(const std::string& path)
{
    GsfTree out;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), nullptr);
    GsfInfile* root = input ? gsf_infile_msole_new(input, nullptr) : nullptr;
    if (root) {
        WalkGsfTree(root, "", out);
        g_object_unref(root);
    }
    if (input)
        g_object_unref(input);
    return out;
}

} // namespace bench
