#pragma once
// The layer table (id 2) and the field table (id 3): sorted tables whose
// rows entities refer to by handle. A layer gives its entities their
// by-layer colour, width and style and says whether they are current,
// editable, background or masked; a field names a data attribute whose
// values entities carry. Five built-in fields answer on negative handles.
#include <cstdint>
#include <vector>

#include "core/entities/KtField.h"
#include "core/tables/KtTblSort.h"

class KtDbEntity;

// The data of a layer row. The first five words are those of the stored
// record; the description holds 63 characters of UTF-8, so it is wider in
// memory than the 64 bytes a one-byte code page needs.
struct KtLayer {
    enum eLayerState : uint32_t {
        kEditable = 0x00,
        kBackground = 0x02,
        kMasked = 0x04,
        kFurther = 0x08, // a state the entity walks test; kept as read
        kCurrent = 0x80,
    };
    static constexpr uint32_t kKnownStates = kBackground | kMasked | kFurther | kCurrent;
    static constexpr size_t kDescriptionChars = 63;
    static constexpr size_t kDescriptionBytes = 256; // 63 characters of up to 4 bytes, and the zero
    static constexpr uint32_t kUsed = 0x1;

    KtLayer() = default;
    KtLayer(const KtLayer&) = default;
    KtLayer& operator=(const KtLayer&) = default;

    bool isUsed() const { return (usage & kUsed) != 0; }
    void setUsed(bool used) { usage = used ? (usage | kUsed) : (usage & ~kUsed); }
    // The description cut to 63 characters.
    void SetDescription(const char* text);

    uint32_t state = kEditable;
    int32_t colour = 0;
    int32_t width = 0;
    int32_t style = 0;
    int32_t order = 0;
    char description[kDescriptionBytes] = {};
    uint32_t usage = 0;
};

class KtTbl_LAYER : public KtTblSort {
public:
    // The layer's handle; an existing name answers its handle unchanged.
    virtual int AddLAY(const char* name, KtLayer* layer);
    // -1 for colour, width or style takes the drawing's current value.
    virtual int AddLAY(const char* name, const char* description, KtLayer::eLayerState state, int colour,
        int width, int style, int order);
    // An exact copy of other's layers.
    virtual void Clone(KtTbl_LAYER* other);
    // Exactly one layer current; 0 when the default layer cannot be made.
    virtual int IsAnyValid();
    // An existing layer keeps its record and only takes a current state; a
    // new one is checked and added. Hv::kidNotInTable when it cannot be.
    virtual int MergeLAY(const char* name, KtLayer* layer);
    // Replaces the state word; 0 for an unknown handle.
    virtual int SetState(int handle, KtLayer::eLayerState state);

    int RowToLayer(int position) { return GetHandle(position); }
    int GetLayerName(int handle, char* buf, unsigned size) { return GetHandleName(handle, buf, size); }
    bool GetLayer(int handle, KtLayer& layer);
    bool SetLayer(int handle, KtLayer& layer);
    bool IsLayerMasked(int handle);
    bool IsLayerBackground(int handle);

    // The rows with their handles, the handle counter and the drawing's
    // current layer, as an undo step keeps them; restoring gives back the
    // same handles, so that entities restored with them find their layers.
    // A snapshot that cannot be read leaves the table as it is (false).
    std::vector<uint8_t> Snapshot();
    bool RestoreSnapshot(const std::vector<uint8_t>& bytes);
    // Deletes the row and its entities inside the undo step already open,
    // where DeleteRow opens one of its own.
    void DeleteRowInOpenStep(int position);

    // The single layer "1", current, with colour, width, style and order 0.
    void ResetContents() override;
    // Deletes the layer's entities (one undo step), then the layer; when it
    // was the current layer another one becomes current, so that new
    // entities never land on a layer the file cannot name.
    void DeleteRow(int position) override;
    void Save_CAD3D(KtSaveContext& context) override;
    int Load_CAD3D(KtLoad& load) override;

    // The name, or "name (description)".
    int GetComboTip(int position, char* buf, unsigned size) override;
    // The command whose button shows the layer's state.
    int MapRowToID(int position) override;
    int ComboHasIcons() override { return 1; }
    // Two state icons of 16 pixels side by side: masked, then background.
    KtTblSize GetComboIconSize(unsigned /*kind*/) override { return {32, 16}; }
    // The state icons on the window colour: masked or shown in the first 16
    // pixels, background or in front in the next 16; 0 outside the table.
    int DrawComboIcon(PfDrawTarget& target, int position, tagRECT& cell, KtTblDrawItem* item,
        unsigned mode) override;
    // A press on a row's state icons (x below 32 in the list) toggles the
    // layer's masked (first 16 pixels) or background state and keeps the
    // list open (0); the current layer never changes (a message or a beep).
    // Presses right of the icons go on with the selection (1).
    int OnComboRowClicked(int& row, const PfPoint& point) override;

protected:
    // Makes handle current when state says so.
    int Update(int handle, KtLayer::eLayerState state);
    void OnDeleteRow(int position) override;

private:
    KtLayer* Record(int handle);
    void MarkSelection();
    bool m_inOpenStep = false;
    void LoadLayers(KtLoad& load);
    // After reading: the drawing's current layer has exactly the current
    // state, or the first layer becomes current.
    void SettleCurrent();
};

class KtTbl_FIELD : public KtTblSort {
public:
    // Built-in fields on negative handles.
    static constexpr int kSymbolType = -1;
    static constexpr int kSymbolDesc = -2;
    static constexpr int kSymbolName = -3;
    static constexpr int kUID = -4;
    static constexpr int kHyperlink = -5;
    static constexpr int kBuiltIns = 5;
    // Field types.
    static constexpr uint8_t kUndefined = 0;
    static constexpr uint8_t kString = 1;
    static constexpr uint8_t kNumber = 2;
    static constexpr uint8_t kLength = 3;
    static constexpr uint8_t kAngle = 4;
    static constexpr uint8_t kArea = 5;
    static constexpr uint32_t kUsed = 0x1;

    // A built-in field's record; none for other handles.
    static const KtField* BuiltIn(int handle);
    // Its name as shown and as matched.
    static const char* BuiltInName(int handle);

    // The new handle, or Hv::kidNotInTable when the name is taken (built-in
    // names too).
    virtual int AddFLD(const char* name, KtField* field);
    // The handle of the new or merged field. A built-in field answers its
    // handle and never changes: its record is shared by every drawing.
    virtual int MergeFLD(const char* name, KtField* field);

    unsigned GetHandleData(int handle, void* buf, unsigned size) override;
    void* GetHandleDataPtr(int handle) override;
    int GetHandleName(int handle, char* buf, unsigned size) override;
    using KtTblSort::GetRowName;
    int GetRowName(int position, char* buf, unsigned size) override;
    int GetHandle(int position) override;

    void Save_CAD3D(KtSaveContext& context) override;
    int Load_CAD3D(KtLoad& load) override;

protected:
    int SearchBuiltIn(unsigned flags, const char* name, int* handle) override;
    void OnDeleteRow(int position) override;

private:
    KtField* Record(int handle);
    void MarkSelection();
};
