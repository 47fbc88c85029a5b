#pragma once
// The formats a copy puts on the desktop's clipboard together: each a MIME
// type and its bytes, in the order offered.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct KtClipboardOffer {
    std::vector<std::pair<std::string, std::vector<uint8_t>>> formats;

    // Adds a format, replacing an earlier one of the same type.
    void Cache(const std::string& mimeType, std::vector<uint8_t> bytes)
    {
        for (auto& [type, data] : formats)
            if (type == mimeType) {
                data = std::move(bytes);
                return;
            }
        formats.emplace_back(mimeType, std::move(bytes));
    }
    const std::vector<uint8_t>* Find(const std::string& mimeType) const
    {
        for (const auto& [type, data] : formats)
            if (type == mimeType)
                return &data;
        return nullptr;
    }
};
