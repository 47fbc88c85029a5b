// Where the desktop registration is written, and the type names made from a program's type ids.
#include "platform/PfShellRegistration.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> Saved(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

void Put(const char* name, const std::optional<std::string>& value)
{
    if (value)
        ::setenv(name, value->c_str(), 1);
    else
        ::unsetenv(name);
}

TEST(PfShellRegistration, DataFolderFollowsTheEnvironment)
{
    const auto data = Saved("XDG_DATA_HOME");
    const auto home = Saved("HOME");
    const struct {
        std::optional<std::string> data, home;
        std::string folder;
    } cases[] = {
        {"/srv/data", "/home/ann", "/srv/data"},
        {"relative/data", "/home/ann", "/home/ann/.local/share"},
        {std::nullopt, "/home/ann", "/home/ann/.local/share"},
        {std::nullopt, std::nullopt, ""},
        {std::nullopt, "not/absolute", ""},
    };
    for (const auto& c : cases) {
        Put("XDG_DATA_HOME", c.data);
        Put("HOME", c.home);
        EXPECT_EQ(PfXdgDataHome(), c.folder) << c.data.value_or("(unset)") << " " << c.home.value_or("(unset)");
    }
    std::string error;
    EXPECT_FALSE(PfRegisterShellTypes({"halvern", "halvern-test", "Test", "/bin/true"}, {}, &error));
    EXPECT_FALSE(error.empty());
    Put("XDG_DATA_HOME", data);
    Put("HOME", home);
}

TEST(PfShellRegistration, TypeNamesFromTypeIds)
{
    const struct {
        const char* typeId;
        const char* mimeType;
    } cases[] = {
        {"Tessary.Landscape", "application/x-tessary-landscape"},
        {"Vozuruz.Symbol", "application/x-vozuruz-symbol"},
        {"Odd Name/With+Marks_1", "application/x-odd-name-with+marks-1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PfMimeTypeOf(c.typeId), c.mimeType) << c.typeId;
}

} // namespace
