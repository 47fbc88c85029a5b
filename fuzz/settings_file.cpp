// The settings reader under any file content: whatever a settings file holds,
// reading it never fails hard, every value listed answers its type, and a
// write keeps every value that was read (or, for a damaged file, keeps the
// file aside and starts anew).
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfSettings.h"
#include "platform/PfUi.h"

#include <dirent.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>

namespace {

const char* const kProduct = "Software\\Halvern\\Verdigo";

// Damaged files are reported through a box; here they are only counted.
class QuietUi : public PfUi {
public:
    PfMessageAnswer MessageBox(const PfMessageRequest& request) override
    {
        ++boxes;
        return PfDefaultAnswer(request.buttons);
    }
    int boxes = 0;
};

using Snapshot = std::map<std::tuple<std::string, std::string>, std::tuple<int, std::string, uint32_t, std::vector<uint8_t>>>;

std::string Folded(std::string text)
{
    for (char& c : text)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    return text;
}

// Every value below key, by folded key path and name; bounded walk.
void Collect(PfSettings& settings, const std::string& key, int depth, Snapshot& out, int& budget)
{
    if (depth > 40 || budget <= 0)
        return;
    for (const std::string& name : settings.GetValueNames(PfSettingsRoot::CurrentUser, key)) {
        if (--budget <= 0)
            return;
        const PfSettingType type = settings.GetType(PfSettingsRoot::CurrentUser, key, name);
        if (type == PfSettingType::None)
            std::abort(); // listed but not answered
        auto& slot = out[{Folded(key), Folded(name)}];
        std::get<0>(slot) = int(type);
        if (auto text = settings.GetString(PfSettingsRoot::CurrentUser, key, name))
            std::get<1>(slot) = *text;
        if (auto number = settings.GetNumber(PfSettingsRoot::CurrentUser, key, name))
            std::get<2>(slot) = *number;
        if (auto bytes = settings.GetBinary(PfSettingsRoot::CurrentUser, key, name))
            std::get<3>(slot) = *bytes;
    }
    for (const std::string& sub : settings.GetSubkeys(PfSettingsRoot::CurrentUser, key))
        Collect(settings, key + "\\" + sub, depth + 1, out, budget);
}

void Empty(const std::string& folder)
{
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                ::unlink((folder + "/" + name).c_str());
        }
        ::closedir(dir);
    }
}

// A private folder for the run, removed when the program ends.
class RunFolder {
public:
    RunFolder()
    {
        // In memory where the machine has it: every save flushes its file.
        char memory[] = "/dev/shm/verdigo-fuzz-settings-XXXXXX";
        char disk[] = "/tmp/verdigo-fuzz-settings-XXXXXX";
        if (const char* made = ::mkdtemp(memory))
            m_path = made;
        else if (const char* made = ::mkdtemp(disk))
            m_path = made;
    }
    ~RunFolder()
    {
        if (m_path.empty())
            return;
        for (const char* sub : {"/user", "/machine"}) {
            Empty(m_path + sub);
            ::rmdir((m_path + sub).c_str());
        }
        ::rmdir(m_path.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

const std::string& Folder()
{
    static RunFolder folder;
    return folder.Path();
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    return {
        "# Verdigo settings\n[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nCaption=string:50%25 off\n"
        "Units=number:4294967295\nMaskedMessages=binary:28230000\n=string:default\n",
        "[Software\\Halvern\\Verdigo\\18.0]\n[Software\\Halvern\\Verdigo\\18.0\\Bars\\User%5B1%5D]\nName=string:a%0Ab\n",
        "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nA=string:x\na=string:y\nA=number:1\n",
        "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nBad=number:99999999999\n",
        "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\nOdd=binary:123\n",
        "Name=string:before any key\n",
        "[unterminated\n",
        std::string("[Software\\Halvern\\Verdigo]\nNul=string:a\0b\n", 40),
    };
}

std::vector<VerdigoFuzzLargeInput> VerdigoFuzzLargeInputs()
{
    return {
        {"values_80000_one_key",
         [] {
             std::string file = "[Software\\Halvern\\Verdigo\\18.0\\Preferences]\n";
             for (int i = 0; i < 80000; ++i)
                 file += "Value" + std::to_string(i) + "=string:" + std::to_string(i * 7) + "\n";
             return file;
         }},
        // The largest file the store reads, in one key per 256 values.
        {"file_64MiB",
         [] {
             const size_t target = size_t(64) << 20;
             std::string file;
             file.reserve(target);
             // GCC 12's bug 105329 at -O2: it sees std::string copy over itself; a literal or another string is copied.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
             for (int i = 0; file.size() + 200 < target; ++i) {
                 if (i % 256 == 0)
                     file += "[Software\\Halvern\\Verdigo\\18.0\\Preferences\\K" + std::to_string(i / 256) + "]\n";
                 file += "V" + std::to_string(i) + "=string:" + std::string(100, 'a' + i % 26) + "\n";
             }
             file += "#" + std::string(target - file.size() - 2, '-') + "\n";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
             return file;
         }},
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QuietUi ui;
    PfSetUi(&ui);
    const std::string user = Folder() + "/user";
    const std::string machine = Folder() + "/machine";
    if (Folder().empty())
        return 0;
    ::mkdir(user.c_str(), 0700);
    Empty(user);
    const std::string path = user + "/verdigo.settings";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    Snapshot before, after;
    int budget = 20000;
    bool complete = false;
    {
        PfSettings settings(user, machine);
        const int boxesBefore = ui.boxes;
        Collect(settings, kProduct, 0, before, budget);
        complete = budget > 0;
        const bool damaged = ui.boxes != boxesBefore;
        if (damaged && !before.empty())
            std::abort(); // a damaged file reads as empty
        // A write keeps what was read, and adds the new value.
        if (!settings.SetString("Software\\Halvern\\Verdigo\\18.0\\Fuzz", "Probe", "value"))
            std::abort();
        settings.Reload();
        budget = 20000;
        Collect(settings, kProduct, 0, after, budget);
        if (settings.GetString(PfSettingsRoot::CurrentUser, "Software\\Halvern\\Verdigo\\18.0\\Fuzz", "Probe") != "value")
            std::abort();
    }
    after.erase({"software\\halvern\\verdigo\\18.0\\fuzz", "probe"});
    if (complete && after != before)
        std::abort();
    PfSetUi(nullptr);
    return 0;
}
