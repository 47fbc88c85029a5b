// The placeholder "INA.BMP" that stands for a catalogue picture which cannot
// be shown is made by the build beside the programs, where the image editor
// looks for it, and reads as a picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include "util/shared/CHvUIBmp.h"

namespace {

TEST(PlaceholderPicture, StandsBesideTheProgramsAndReadsAsAPicture)
{
    std::error_code ec;
    const std::filesystem::path programs = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    ASSERT_FALSE(ec) << ec.message();
    const std::filesystem::path placeholder = programs / "INA.BMP";
    ASSERT_TRUE(std::filesystem::is_regular_file(placeholder)) << placeholder;
    CHvUIBmp picture;
    ASSERT_TRUE(picture.load(placeholder.string().c_str(), false));
    // Stretched to thumbnails of 25 to 80 pixels, it is drawn at least that large.
    EXPECT_GE(picture.Width(), 25);
    EXPECT_GE(picture.Height(), 25);
}

} // namespace
