#pragma once
// The rubber stamp (97) and its array (499): the selection becomes a
// temporary symbol, placed as point placement or as an array places the
// current symbol, and every placement puts back the selection's entities
// themselves, each on the layer it had. At the end the temporary symbol
// goes and the drawing's symbol variables are as they were.
#include <cstdint>
#include <string>
#include <vector>

#include "core/symbols/KtCmd_Symbol.h"
#include "core/symbols/KtCmd_SymbolArray.h"
#include "geometry/primitives/KtGePoint.h"

// What a stamp changes in the drawing and gives back: the current symbol,
// its angle and scale, and the temporary symbol it made.
class KtStampState {
public:
    // Saves the drawing's current symbol (and, with angleAndScale, the
    // angle and scale, which are then reset to 0 and (1, 1)).
    void Save(KtDwg& drawing, bool angleAndScale);
    // Builds the temporary symbol of the user selection, its origin the
    // stamp's base point, and makes it current: false (with nothing made)
    // when it cannot.
    bool Build(KtDwg& drawing);
    // Deletes the temporary symbol (when made) and restores what Save took.
    void Restore(KtDwg& drawing);
    // After a failed start: Restore, and the selection Build cleared is
    // selected again.
    void GiveBack(KtDwg& drawing);
    // The layer the stamp's entity at index had in the selection, or -1
    // beyond the selection.
    int32_t LayerOf(std::size_t index) const;
    const std::vector<int32_t>& Layers() const { return m_layers; }
    const std::string& StampName() const { return m_stampName; }
    const KtGePoint3d& BasePoint() const { return m_base; }
    bool Made() const { return !m_stampName.empty(); }

private:
    std::string m_previousName;
    int m_previousIndex = -1;
    int m_previousObjectId = -1;
    unsigned m_previousFlags = 0;
    bool m_angleAndScale = false;
    double m_previousAngle = 0.0;
    double m_previousScaleX = 1.0;
    double m_previousScaleY = 1.0;
    bool m_saved = false;
    std::vector<int32_t> m_layers;
    std::vector<KtDbEntity*> m_selection;
    std::string m_stampName;
    KtGePoint3d m_base;
};

class KtCmd_RubberStamp : public KtCmd_SymbolPoint {
public:
    int Init(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;
    // A stamp taken down without its End gives back what it changed too.
    void Destroy(unsigned wParam, long lParam) override;
    // The stamp's entities, each given back its own layer.
    KtDbEntity* AddEntity(KtEvent* event, unsigned mode) override;
    // A symbol picked on a content page does not change the stamp.
    long SubclassAppCommand(int id, int wParam, long lParam) override;
    const KtStampState& Stamp() const { return m_stamp; }

protected:
    int32_t ExplodedLayer(std::size_t index, KtDbEntity* entity) override;

private:
    KtStampState m_stamp;
    bool m_ended = false;
};

class KtCmd_RubberStampArray : public KtCmd_SymbolArray {
public:
    int Init(unsigned wParam, long lParam) override;
    void End(unsigned wParam, long lParam) override;
    void Destroy(unsigned wParam, long lParam) override;
    // Every instance stamped, its entities on their own layers.
    KtDbEntity* AddEntity(KtEvent* event, unsigned mode) override;
    long SubclassAppCommand(int id, int wParam, long lParam) override;
    const KtStampState& Stamp() const { return m_stamp; }

protected:
    int32_t ExplodedLayer(std::size_t index, KtDbEntity* entity) override;

private:
    KtStampState m_stamp;
    bool m_ended = false;
};
