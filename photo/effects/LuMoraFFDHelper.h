#pragma once
// The deformation library's access object as the start-up probes it: no such
// library exists here, so the largest texture size is a setting of the
// image editor's preferences ("MaxTextureSize", 2048 when missing).
class PfSettings;

class LuMoraFFDHelper {
public:
    static constexpr int kDefaultMaxTextureSize = 2048;
    LuMoraFFDHelper() = default;
    explicit LuMoraFFDHelper(PfSettings* store) : m_store(store) {}
    bool IsValid() const { return m_valid; }
    bool Create();
    void Destroy() { m_valid = false; }
    int GetMaxTextureSize() const;

private:
    PfSettings* m_store = nullptr;
    bool m_valid = false;
};
