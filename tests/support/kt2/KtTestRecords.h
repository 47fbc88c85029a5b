#pragma once
// What the record tests of the drawing core share: the application flag
// words a test runs under (3D, the planner), and the little-endian bytes of
// a record written out by hand, value by value, as its layout gives them.
#include <cstdint>
#include <string>
#include <vector>

#include "core/util/KtAppCommands.h"

class KtTestAppFlags : public KtAppCommands {
public:
    uint32_t GetCommandFlags(int) override { return 0; }
    uint32_t GetCommandStyle(int) override { return 0; }
    uint32_t GetMenuFlags(int) override { return 0; }
    int GetCommandString(int, int, char*, unsigned, PfInstance, int) override { return 0; }
    int IsCommandDisabled(int, int) override { return 0; }
    const char* DisabledReason() const override { return ""; }
    uint32_t GetHelpContext(int) override { return 0; }
    uint32_t AppFlags() const override { return flags; }
    uint32_t AppFlags2() const override { return flags2; }
    uint32_t flags = 0;
    uint32_t flags2 = 0;
};

class KtTestBytes {
public:
    KtTestBytes& u8(uint8_t v) { return raw(&v, 1); }
    KtTestBytes& i32(int32_t v) { return raw(&v, 4); }
    KtTestBytes& u32(uint32_t v) { return raw(&v, 4); }
    KtTestBytes& u16(uint16_t v) { return raw(&v, 2); }
    KtTestBytes& f64(double v) { return raw(&v, 8); }
    // A text of the native stream: a one-byte length below 255, else 255 and
    // a 16-bit length; then its bytes.
    KtTestBytes& str(const std::string& s)
    {
        if (s.size() < 0xFF) {
            data.push_back(uint8_t(s.size()));
        } else {
            data.push_back(0xFF);
            u16(uint16_t(s.size()));
        }
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    KtTestBytes& raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const uint8_t*>(p);
        data.insert(data.end(), b, b + n);
        return *this;
    }
    std::vector<uint8_t> data;
};
