#include "util/dialogs/CHvUISounds.h"

#include <cmath>
#include <cstring>

#include <wx/sound.h>

namespace {

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> MakeClick()
{
    constexpr uint32_t kRate = 8000;
    constexpr uint32_t kSamples = 160; // 20 ms
    std::vector<uint8_t> wave;
    // GCC 12 at -O2 warns that the insert writes past the new buffer where it moves the elements
    // after the insertion point; the point is the end of an empty vector, so there are none to move.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wstringop-overflow"
#endif
    wave.insert(wave.end(), {'R', 'I', 'F', 'F'});
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    Put32(wave, 36 + kSamples);
    wave.insert(wave.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(wave, 16);
    Put16(wave, 1); // PCM
    Put16(wave, 1); // mono
    Put32(wave, kRate);
    Put32(wave, kRate);
    Put16(wave, 1);
    Put16(wave, 8);
    wave.insert(wave.end(), {'d', 'a', 't', 'a'});
    Put32(wave, kSamples);
    // A 2 kHz tone that dies away quickly: a tick, not a beep.
    for (uint32_t i = 0; i < kSamples; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double v = std::sin(2 * M_PI * 2000 * t) * std::exp(-t * 400);
        wave.push_back(static_cast<uint8_t>(128 + std::lround(v * 100)));
    }
    return wave;
}

} // namespace

const std::vector<uint8_t>& HvUIClickWave()
{
    static const std::vector<uint8_t> wave = MakeClick();
    return wave;
}

bool HvUIPlayClick()
{
    static wxSound sound;
    static bool made = false;
    if (!made) {
        const std::vector<uint8_t>& wave = HvUIClickWave();
        made = sound.Create(wave.size(), wave.data());
    }
    return made && sound.IsOk() && sound.Play(wxSOUND_ASYNC);
}
