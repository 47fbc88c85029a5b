#pragma once
// The embedded-object entity: an object of another program (embedded,
// linked or static) placed on the drawing as an axis-aligned rectangle.
//
// This system has no containers for other programs' objects, so the object
// itself is kept as its item's bytes: read from the drawing file, held
// untouched and written back as they came. What our layer can tell from the
// bytes (the item's kind, its natural size, the name of its type) it reads
// from a small descriptor at their start; bytes it cannot tell anything from
// are kept all the same. The entity draws the item's frame where the object
// would be; opening the object, its properties and its links are refused
// with a message.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/entities/KtDbEntity.h"
#include "geometry/ge/AcGeScale.h"
#include "geometry/primitives/KtGeBox.h"
#include "geometry/primitives/KtGePoint.h"
#include "geometry/primitives/KtGeSize.h"

class KtDbContainer;
class KtCntrItems;

// "Embedded objects of other programs cannot be opened on this system."
// shown for the verbs, the properties dialog and the link update.
inline constexpr KtStatus kStatusNoEmbeddedObjects = (9229u << 16) | 0x0060;

// One embedded object of a document: its bytes, its size in inches and the
// entity that shows it.
class KtCntrItem {
public:
    // The item's kind, as the bytes name it.
    static constexpr std::int32_t kTypeUnknown = 0;
    static constexpr std::int32_t kTypeLink = 1;
    static constexpr std::int32_t kTypeEmbedded = 2;
    static constexpr std::int32_t kTypeStatic = 3;
    // Item states: an object open in its program, or active in place.
    static constexpr int kStateOpen = 2;
    static constexpr int kStateActive = 4;
    // HIMETRIC units (0.01 mm) per inch.
    static constexpr double kHimetricPerInch = 2540.0;

    // The descriptor our layer reads from the start of the bytes, in this
    // order (little-endian): the kind (16 bits), the drawing aspect (16
    // bits), the cached extent cx and cy (32 bits each, HIMETRIC), the full
    // type name as a string of the native stream (length prefix, then
    // Windows-1252 text).
    struct Descriptor {
        std::int32_t type = kTypeUnknown;
        std::int32_t aspect = 1;
        std::int32_t cx = 0;
        std::int32_t cy = 0;
        std::string userType;
    };

    KtCntrItem() = default;
    explicit KtCntrItem(std::vector<std::uint8_t> bytes) { SetBytes(std::move(bytes)); }

    // The bytes and what they name; a descriptor that is cut short or
    // claims more than the bytes hold names nothing.
    void SetBytes(std::vector<std::uint8_t> bytes);
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
    bool HasDescriptor() const { return m_described; }
    const Descriptor& Described() const { return m_descriptor; }
    // The bytes of a descriptor (what a new item of that kind would carry).
    static std::vector<std::uint8_t> Describe(const Descriptor& descriptor);
    // Reads a descriptor from the start of bytes; false when there is none.
    static bool ParseDescriptor(const std::vector<std::uint8_t>& bytes, Descriptor& out);

    // 1 linked, 2 embedded, 3 static; 0 when the bytes do not say.
    std::int32_t GetType() const { return m_descriptor.type; }
    std::string GetUserType() const { return m_descriptor.userType; }
    std::int32_t GetDrawAspect() const { return m_descriptor.aspect; }
    void SetDrawAspect(std::int32_t aspect) { m_descriptor.aspect = aspect; }
    // Never open nor active: there is no program to run the object.
    int GetItemState() const { return 0; }

    // The natural size in inches, from the cached extent; then the attached
    // entity's extent follows.
    void UpdateSizeFromExtent();
    const KtGeSize2d& Size() const { return m_size; }
    void SetSize(const KtGeSize2d& size) { m_size = size; }

    KtDbContainer* GetEntity() const { return m_entity; }
    void SetEntity(KtDbContainer* entity) { m_entity = entity; }

    // A copy of the object for another entity (the clone of the bytes).
    std::unique_ptr<KtCntrItem> CreateCloneFrom() const;

private:
    std::vector<std::uint8_t> m_bytes;
    Descriptor m_descriptor;
    bool m_described = false;
    KtGeSize2d m_size{0.0, 0.0};
    KtDbContainer* m_entity = nullptr;
};

// The items of one document, by handle. A handle is never 0 and never
// reused while the store lives, so a handle kept across events finds its
// item or nothing.
class KtCntrItems {
public:
    using Handle = std::uint32_t;
    static constexpr Handle kNoItem = 0;

    Handle Add(std::unique_ptr<KtCntrItem> item);
    KtCntrItem* Find(Handle handle) const;
    // Gives up the item (to another document); null for no such handle.
    std::unique_ptr<KtCntrItem> Take(Handle handle);
    void Delete(Handle handle) { Take(handle); }
    std::size_t Count() const { return m_items.size(); }

private:
    std::map<Handle, std::unique_ptr<KtCntrItem>> m_items;
    Handle m_next = 1;
};

// The store of items whose entities belong to no drawing (copies, entities
// being read or built outside one).
KtCntrItems& KtFreeCntrItems();

class KtDbContainer : public KtDbEntity {
public:
    static constexpr std::int32_t kType = 15;
    static constexpr std::int32_t kClass = 8;
    // The commands of the item's verbs, its properties and its conversion.
    static constexpr int kCmdFirstVerb = 459;
    static constexpr int kCmdLastVerb = 462;
    static constexpr int kCmdConvert = 138;
    static constexpr int kCmdInfo = 341;

    static const KtDbClass classKtDbContainer;
    static std::unique_ptr<KtDbEntity> CreateObject() { return std::make_unique<KtDbContainer>(); }
    static const KtDbClass& GetThisClass() { return classKtDbContainer; }

    KtDbContainer() = default;
    // Takes the item into the store of the entity's document and points it
    // at the new container.
    explicit KtDbContainer(std::unique_ptr<KtCntrItem> item);
    KtDbContainer(const KtDbContainer& other);
    KtDbContainer& operator=(const KtDbContainer& other);
    ~KtDbContainer() override;

    const KtGePoint2d& Position() const { return m_position; }
    const AcGeScale2d& Scale() const { return m_scale; }
    const KtGeBox2d& Box() const { return m_box; }
    // The item, found through the handle; null without one.
    KtCntrItem* OleObject() const;
    KtCntrItems::Handle ItemHandle() const { return m_item; }
    // Recorded changes; the box follows.
    void SetPosition(const KtGePoint2d& position);
    void SetScale(const AcGeScale2d& scale);
    std::int32_t ContainerType() const;
    void UserType(std::string& text) const;
    // At most size - 1 bytes (cut at a character), always terminated.
    void UserType(char* buffer, int size) const;
    // Deletes the old item when deleteOld is set, then keeps the new one
    // (null: none); the caller points the item at its entity.
    void SetOleObject(std::unique_ptr<KtCntrItem> item, bool deleteOld);
    // (x0, y0), (x0, y1), (x1, y1), (x1, y0) of the box; 1.
    int GetCorners(KtGePoint3d* corners) const;
    // The box from the position and the item's size times the scale.
    void UpdateExtent();

    // The refusals in place of running the object's program: the verbs,
    // the properties dialog and the update of links each show the message
    // and answer kStatusNoEmbeddedObjects.
    KtStatus DoVerb(int commandId);
    KtStatus RunPropertiesDialog();
    static KtStatus UpdateLinks();

    const KtDbClass& GetRuntimeClass() const override { return classKtDbContainer; }
    std::int32_t GetTYPE() const override { return kType; }
    using KtDbEntity::GetTYPE;
    std::int32_t Type() const override { return kType; }
    std::int32_t Class() const override { return kClass; }
    int IsRotateable() override { return 0; }
    int IsSelectable(std::int32_t commandId, int flag) override;
    int RegionTest2D(int mode, const KtGeBox2d& box, const KtGePoly& poly, KtView* view) override;
    int IsOnFence(KtTransform& transform, const KtGePoint3d* points, int count, KtView* view) override;
    int isHit(KtHit& hit) override;
    KtStatus Render(KtDC* dc, unsigned renderFlags) override;
    void AppendContextMenu_Edit(int how, KtCmd* cmd) override;
    void AppendContextMenu_Property(int how, KtCmd* cmd) override;
    void SetDwg(KtDbDrawing* dwg) override;
    int TransformBy(const KtGeMatrix3d& m) override;
    int CanIsoTransform() override { return 0; }
    void AddControls(KtControlBarFace* bar, int how) override;
    bool GetExtent(KtGeExtent& extent) override;
    std::unique_ptr<KtDbEntity> Copy() const override { return std::make_unique<KtDbContainer>(*this); }
    int DoubleClick() override { return kCmdFirstVerb; }
    bool Is3D() const override { return false; }
    void Save_CAD3D(KtSaveContext& ctx) override;
    void Load_CAD3D(KtLoad& load) override;
    void Inquire(KtDlg_InquireProperties* dialog) override;

protected:
    void CopyData(const KtDbContainer& other);

private:
    // The store of the entity's document, or the free store.
    KtCntrItems& Store() const;
    void Attach(std::unique_ptr<KtCntrItem> item);
    void DeleteItem();

    KtCntrItems::Handle m_item = KtCntrItems::kNoItem;
    KtCntrItems* m_store = nullptr; // where m_item lives
    KtGePoint2d m_position{0.0, 0.0};
    AcGeScale2d m_scale;
    KtGeBox2d m_box;
};
