#pragma once
// The 3D editor's preferences under the user's "Preferences" key, each a
// 4-byte integer stored as a binary value, and the catalogue thumbnail size
// that the image editor keeps as text. Every getter asks the store again.
#include <string>

class PfSettings;

namespace solidor {

inline constexpr const char* kPreferencesKey = "Software\\Halvern\\Verdigo 3D Editor\\18.0\\Preferences";
inline constexpr const char* kImageEditorPreferencesKey = "Software\\Halvern\\Verdigo Image Editor\\18.0\\Preferences";
inline constexpr const char* kHalvernUtilSettingsKey = "Software\\Halvern\\HalvernUtil\\18.0\\Settings";

struct PreferenceRow {
    const char* name;
    int defaultValue;
};
// WhiteBackground, TerrainGridSize, UseOpenGL, TransparentGroundBitmap,
// ObjectBrightness, ShowShadows with their defaults.
inline constexpr PreferenceRow kWhiteBackground{"WhiteBackground", 0};
inline constexpr PreferenceRow kTerrainGridSize{"TerrainGridSize", 30};
inline constexpr PreferenceRow kUseOpenGL{"UseOpenGL", 0};
inline constexpr PreferenceRow kTransparentGroundBitmap{"TransparentGroundBitmap", 0};
inline constexpr PreferenceRow kObjectBrightness{"ObjectBrightness", 0};
inline constexpr PreferenceRow kShowShadows{"ShowShadows", 1};

inline constexpr int kThumbSizeDefault = 50;
inline constexpr int kThumbSizeMin = 25;
inline constexpr int kThumbSizeMax = 80;

// The grid sizes the terrain can hold: a side of 1 has no step between its
// points and the grids hold 60 points a side.
inline constexpr int kTerrainGridMin = 2;
inline constexpr int kTerrainGridMax = 60;

class CSolidorPreferences {
public:
    // Over the program's store, or a given one (tests).
    CSolidorPreferences() = default;
    explicit CSolidorPreferences(PfSettings& store) : m_store(&store) {}

    int GetWhiteBackground() const { return Get(kWhiteBackground); }
    // The stored size as it is; the scene takes 30 for a size it cannot hold.
    int GetTerrainGridSize() const { return Get(kTerrainGridSize); }
    int GetUseOpenGL() const { return Get(kUseOpenGL); }
    int GetTransparentGroundBitmap() const { return Get(kTransparentGroundBitmap); }
    int GetObjectBrightness() const { return Get(kObjectBrightness); }
    int GetShowShadows() const { return Get(kShowShadows); }

    bool SetWhiteBackground(int value) { return Set(kWhiteBackground, value); }
    bool SetUseOpenGL(int value) { return Set(kUseOpenGL, value); }
    bool SetTransparentGroundBitmap(int value) { return Set(kTransparentGroundBitmap, value); }
    bool SetShowShadows(int value) { return Set(kShowShadows, value); }
    void SetTerrainGridSize(int value) { Set(kTerrainGridSize, value); }
    void SetObjectBrightness(int value) { Set(kObjectBrightness, value); }

    int GetThumbSize() const;
    bool SetThumbSize(int size);

    // A text value of the shared settings ("TutorialPath") under root; def when missing.
    std::string ReadSharedText(unsigned root, const char* name, const std::string& def) const;

    // 0 when the key can be neither opened nor made.
    int Get(const PreferenceRow& row) const;
    // False for a negative value or a key that cannot be opened.
    bool Set(const PreferenceRow& row, int value);

    PfSettings* Store() const { return m_store; }

private:
    PfSettings* m_store = nullptr;
};

// The grid size a new scene uses: the stored size when the grids can hold it, else 30.
int UsableTerrainGridSize(int stored);

} // namespace solidor
