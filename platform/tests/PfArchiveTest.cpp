// Archives: the framework's byte layout of primitives, counts, strings, class records and arrays; damaged input fails cleanly; saves are atomic.
#include "platform/PfArchive.h"
#include "tests/support/platform/PfTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Joins the pieces in order, so an expected archive can be spelled out as tag bytes, names and
// values that stay readable one by one.
Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// Runs f and reports which cause it failed with. Only PfArchiveError is caught: a std::bad_alloc
// or any other exception passes through and fails the calling test, which the huge-length cases
// rely on.
template <class F> PfArchiveCause CauseOf(F&& f)
{
    try {
        f();
    } catch (const PfArchiveError& e) {
        return e.GetCause();
    }
    // Needed because Generic is also a cause that tests expect: without this recorded failure, a
    // call that throws nothing would pass as a Generic error.
    ADD_FAILURE() << "no PfArchiveError was thrown";
    return PfArchiveCause::Generic;
}

TEST(PfArchive, PrimitivesAreLittleEndianMemoryImages)
{
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    w.WriteByte(0xAB);
    w.WriteBool(true);
    w.WriteBool(false);
    w.WriteWord(0x1234);
    // Two's complement in 16 bits: -2 is 0xFFFE, stored low byte first as FE FF.
    w.WriteShort(-2);
    w.WriteLong(-19088744); // 0xFEDCBA98
    w.WriteDWord(0x01020304);
    w.WriteLongLong(-1);
    // 15.1 has no exact binary form. The nearest float is 0x4171999A, so the bytes are 9A 99 71
    // 41, and the exact comparison after reading holds because the same bits come back.
    w.WriteFloat(15.1f);
    w.WriteDouble(1.0);
    const Bytes expected = {0xAB, 0x01, 0x00, 0x34, 0x12, 0xFE, 0xFF, 0x98, 0xBA, 0xDC, 0xFE,
                            0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                            0x9A, 0x99, 0x71, 0x41, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    EXPECT_EQ(w.GetBuffer(), expected);

    PfArchiveReader r(w.GetBuffer());
    EXPECT_EQ(r.ReadByte(), 0xAB);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_FALSE(r.ReadBool());
    EXPECT_EQ(r.ReadWord(), 0x1234);
    EXPECT_EQ(r.ReadShort(), -2);
    EXPECT_EQ(r.ReadLong(), -19088744);
    EXPECT_EQ(r.ReadDWord(), 0x01020304u);
    EXPECT_EQ(r.ReadLongLong(), -1);
    EXPECT_EQ(r.ReadFloat(), 15.1f);
    EXPECT_EQ(r.ReadDouble(), 1.0);
    EXPECT_TRUE(r.IsAtEnd());
}

// A count takes 2 bytes until its value collides with the escape 0xFFFF, then 4 more, then 8 more.
// So 0xFFFE is FE FF, while 0xFFFF itself needs FF FF followed by FF FF 00 00. In the 32-bit field
// 0xFFFFFFFF is the next escape, which makes that count 2 + 4 + 8 = 14 bytes long.
TEST(PfArchive, CountLayoutAtEveryBoundary)
{
    struct Case {
        std::uint64_t count;
        Bytes bytes;
    } cases[] = {
        {0, {0x00, 0x00}},
        {0xFFFE, {0xFE, 0xFF}},
        {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {0x12345678, {0xFF, 0xFF, 0x78, 0x56, 0x34, 0x12}},
        {0xFFFFFFFE, {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        PfArchiveWriter w(PfTextEncoding::Windows1252);
        w.WriteCount(c.count);
        EXPECT_EQ(w.GetBuffer(), c.bytes);
        PfArchiveReader r(c.bytes);
        EXPECT_EQ(r.ReadCount(), c.count);
        EXPECT_TRUE(r.IsAtEnd());
    }
}

// A length below 0xFF is one byte; 0xFF escapes to 16 bits, and 0xFFFF there to 32 bits. The
// 16-bit value 0xFFFE is taken as the UTF-16 marker, so a narrow string of 65534 characters must
// already use the 32-bit form. After the marker FF FE FF the length starts again from the one-byte
// form.
TEST(PfArchive, StringLengthPrefixesAtEveryBoundary)
{
    struct Case {
        const char* name;
        PfTextEncoding encoding;
        std::size_t length; // characters of 'x'
        Bytes prefix;
    } cases[] = {
        {"empty", PfTextEncoding::Windows1252, 0, {0x00}},
        {"254", PfTextEncoding::Windows1252, 0xFE, {0xFE}},
        {"255", PfTextEncoding::Windows1252, 0xFF, {0xFF, 0xFF, 0x00}},
        {"65533", PfTextEncoding::Windows1252, 0xFFFD, {0xFF, 0xFD, 0xFF}},
        {"65534", PfTextEncoding::Windows1252, 0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {"65535", PfTextEncoding::Windows1252, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
        {"utf16 empty", PfTextEncoding::Utf16, 0, {0xFF, 0xFE, 0xFF, 0x00}},
        {"utf16 254", PfTextEncoding::Utf16, 0xFE, {0xFF, 0xFE, 0xFF, 0xFE}},
        {"utf16 255", PfTextEncoding::Utf16, 0xFF, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {"utf16 65534", PfTextEncoding::Utf16, 0xFFFE,
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.length, 'x');
        PfArchiveWriter w(c.encoding);
        w.WriteString(text);
        const Bytes& out = w.GetBuffer();
        // The prefix counts code units, not bytes: "utf16 254" has a 4-byte prefix and 254 * 2
        // bytes of text, 512 in all.
        const std::size_t unit = c.encoding == PfTextEncoding::Utf16 ? 2 : 1;
        // Must stop the case on a mismatch, since the next line forms an iterator prefix.size()
        // bytes into the buffer.
        ASSERT_EQ(out.size(), c.prefix.size() + c.length * unit);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix);
        // The reader is not told the encoding; it has to find it from the prefix alone.
        PfArchiveReader r(out);
        EXPECT_EQ(r.ReadString(), text);
        EXPECT_TRUE(r.IsAtEnd());
    }
}

TEST(PfArchive, StringsConvertBetweenUtf8AndTheDiskEncodings)
{
    // Nine bytes in UTF-8 (two for the accented letter, three for the euro sign) but six in
    // Windows-1252, so the stored length must be taken after conversion.
    const std::string text = "Pav\u00E8 \u20AC";
    PfArchiveWriter narrow(PfTextEncoding::Windows1252);
    narrow.WriteString(text);
    // Conversion is lossy here: the character becomes a single '?', and that is what reading gives
    // back.
    narrow.WriteString("\u4E2D"); // not in Windows-1252
    EXPECT_EQ(narrow.GetBuffer(), (Bytes{6, 'P', 'a', 'v', 0xE8, ' ', 0x80, 1, '?'}));

    PfArchiveWriter wide(PfTextEncoding::Utf16);
    // The stored length is 3 because the second character lies outside the 16-bit range and takes
    // a surrogate pair, D83D DE00, after the one unit 00E9.
    wide.WriteString("\u00E9\U0001F600");
    wide.WriteString("ab", PfTextEncoding::Windows1252); // a per-call choice
    EXPECT_EQ(wide.GetBuffer(),
              (Bytes{0xFF, 0xFE, 0xFF, 3, 0xE9, 0, 0x3D, 0xD8, 0x00, 0xDE, 2, 'a', 'b'}));

    PfArchiveReader r1(narrow.GetBuffer());
    EXPECT_EQ(r1.ReadString(), text);
    EXPECT_EQ(r1.ReadString(), "?");
    PfArchiveReader r2(wide.GetBuffer());
    EXPECT_EQ(r2.ReadString(), "\u00E9\U0001F600");
    EXPECT_EQ(r2.ReadString(), "ab");
}

// ---------------------------------------------------------------- objects

struct Leaf : PfSerializable {
    static const PfSerialClass kClass;
    std::int32_t value = 0;
    const PfSerialClass& GetSerialClass() const override { return kClass; }
    // Stores the fields only. WriteObject puts the class tag in front, so the value follows
    // directly on the class name or reference.
    void Store(PfArchiveWriter& ar) const override { ar.WriteLong(value); }
    void Load(PfArchiveReader& ar) override { value = ar.ReadLong(); }
};
// The false flag makes the schema binding: a Leaf record stored with schema 2 is refused with
// BadSchema, where Node's true flag lets Load deal with a different number.
const PfSerialClass Leaf::kClass{"Leaf", 1, false, [] { return std::unique_ptr<PfSerializable>(new Leaf); }};

// Versionable, schema 2: holds a nested object and, from schema 2, a name.
struct Node : PfSerializable {
    static const PfSerialClass kClass;
    std::unique_ptr<Leaf> child;
    std::string name;
    std::uint16_t schemaSeen = 0;
    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override
    {
        ar.WriteObject(child.get());
        ar.WriteString(name);
    }
    void Load(PfArchiveReader& ar) override
    {
        // Kept before the child is read, because the child is a record with a schema of its own
        // (Leaf has 1, Node 2). The check at the end of Load shows that the reader restores the
        // outer value.
        schemaSeen = ar.GetObjectSchema();
        // A null child is valid: its tag is 0 and ReadObject returns an empty pointer.
        child = ar.ReadObject<Leaf>();
        if (schemaSeen >= 2)
            name = ar.ReadString();
        EXPECT_EQ(ar.GetObjectSchema(), schemaSeen); // a nested object does not change it
    }
};
// Schema 2 is what gets written; the true flag lets older records reach Load, which decides from
// the schema which fields exist.
const PfSerialClass Node::kClass{"Node", 2, true, [] { return std::unique_ptr<PfSerializable>(new Node); }};

// The record of the first Leaf in an archive: new-class tag FF FF, schema 1, name length 4, the
// name, then the value, 14 bytes in all. The value fills only its low byte, so v must lie in 0 to
// 255.
Bytes LeafRecordNew(std::int32_t v)
{
    return Concat({{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Text("Leaf"), {std::uint8_t(v), 0, 0, 0}});
}

// Classes and objects share one running index, and a later object of a known class carries 0x8000
// plus the class index: 0x8001 for the second Leaf. A nested object is written in full inside its
// parent, so the child's record stands before the Node's name.
TEST(PfArchive, ClassRecordsAndReferencesLayout)
{
    Leaf a, b;
    a.value = 7;
    b.value = 8;
    Node n;
    n.child = std::make_unique<Leaf>();
    n.child->value = 9;
    n.name = "n";

    PfArchiveWriter w(PfTextEncoding::Windows1252);
    // Null is the tag 0 and uses up no index, so the first class is still number 1.
    w.WriteObject(nullptr);
    w.WriteObject(&a); // class 1, object 2
    w.WriteObject(&b); // object 3
    w.WriteObject(&n); // class 4, object 5, child 6
    const Bytes expected = Concat({
        {0x00, 0x00},
        LeafRecordNew(7),
        {0x01, 0x80, 8, 0, 0, 0},
        {0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00},
        Text("Node"),
        {0x01, 0x80, 9, 0, 0, 0},
        {1, 'n'},
    });
    EXPECT_EQ(w.GetBuffer(), expected);
    EXPECT_EQ(CauseOf([&] { w.WriteObject(&a); }), PfArchiveCause::Generic); // stored twice

    // Reads the expected bytes rather than the writer's buffer, so the refused second store above
    // cannot affect this half.
    PfArchiveReader r(expected);
    // Classes are found by their stored name among those added to this reader; a name that was not
    // added fails with BadClass.
    r.AddClass(Leaf::kClass);
    r.AddClass(Node::kClass);
    EXPECT_EQ(r.ReadObject(), nullptr);
    EXPECT_EQ(r.ReadObject<Leaf>()->value, 7);
    EXPECT_EQ(r.ReadObject<Leaf>()->value, 8);
    std::unique_ptr<Node> back = r.ReadObject<Node>();
    ASSERT_TRUE(back && back->child);
    EXPECT_EQ(back->schemaSeen, 2);
    EXPECT_EQ(back->child->value, 9);
    EXPECT_EQ(back->name, "n");
    EXPECT_TRUE(r.IsAtEnd());
}

TEST(PfArchive, VersionableClassReadsAnOlderSchema)
{
    // A schema 1 Node ends after its child tag, here null. If Load asked for a name regardless,
    // the read would run off the end and throw.
    const Bytes schema1 = Concat({{0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}, Text("Node"), {0x00, 0x00}});
    PfArchiveReader r(schema1);
    r.AddClass(Node::kClass);
    std::unique_ptr<Node> n = r.ReadObject<Node>();
    ASSERT_TRUE(n);
    EXPECT_EQ(n->schemaSeen, 1);
    EXPECT_EQ(n->child, nullptr);
    EXPECT_TRUE(r.IsAtEnd());
}

TEST(PfArchive, BadObjectRecordsFail)
{
    // Two Leaf records: value 1 with its class description, then value 2 through the class
    // reference 0x8001.
    const Bytes leafThenNode = Concat({LeafRecordNew(1), {0x01, 0x80, 2, 0, 0, 0}});
    // After LeafRecordNew(1) the class has index 1 and the object index 2. So 0x8002 names an
    // object where a class is needed, and 0x0002 points back at an object already handed out as a
    // unique_ptr. FF 7F announces a 32-bit tag, whose top bit marks a class. The over-long class
    // name has no data behind it, yet must give BadClass: its length is judged before the bytes
    // are fetched.
    struct Case {
        const char* name;
        Bytes data;
        PfArchiveCause cause;
    } cases[] = {
        {"unknown class", Concat({{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}, Text("Other")}), PfArchiveCause::BadClass},
        {"wrong schema", Concat({{0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00}, Text("Leaf"), {0, 0, 0, 0}}),
         PfArchiveCause::BadSchema},
        {"empty class name", {0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00}, PfArchiveCause::BadClass},
        {"class name too long", {0xFF, 0xFF, 0x01, 0x00, 0xFF, 0xFF}, PfArchiveCause::BadClass},
        {"class reference before any class", {0x01, 0x80}, PfArchiveCause::BadIndex},
        {"class reference to an object", Concat({LeafRecordNew(1), {0x02, 0x80}}), PfArchiveCause::BadIndex},
        {"reference to an earlier object", Concat({LeafRecordNew(1), {0x02, 0x00}}), PfArchiveCause::BadIndex},
        {"reference to no object", {0x05, 0x00}, PfArchiveCause::BadIndex},
        {"big object reference", Concat({LeafRecordNew(1), {0xFF, 0x7F, 0x02, 0, 0, 0}}), PfArchiveCause::BadIndex},
        {"big class reference out of range", {0xFF, 0x7F, 0x09, 0, 0, 0x80}, PfArchiveCause::BadIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PfArchiveReader r(c.data);
        r.AddClass(Leaf::kClass);
        r.AddClass(Node::kClass);
        // Reads to the end because in some cases a good record comes first and only the second one
        // is bad.
        EXPECT_EQ(CauseOf([&] {
                      while (!r.IsAtEnd())
                          r.ReadObject();
                  }),
                  c.cause);
    }
    PfArchiveReader r(leafThenNode);
    r.AddClass(Leaf::kClass);
    // A valid Leaf is in the way of the requested Node. The record is consumed whole and its class
    // stays known, otherwise the next record's class reference would not resolve.
    EXPECT_EQ(CauseOf([&] { r.ReadObject<Node>(); }), PfArchiveCause::BadClass);
    EXPECT_EQ(r.ReadObject<Leaf>()->value, 2); // the reader is still in step
}

TEST(PfArchive, BigClassTagAfter32766Indexes)
{
    // Leaf class 1, leaves 2..0x7FFF, Node class 0x8000, node 0x8001: the second
    // node must refer to its class with the 0x7FFF escape and a 32-bit tag.
    const int leaves = 0x7FFE;
    // Sized once, so every element keeps its own address for the whole store; the writer refuses
    // an object it has stored before.
    std::vector<Leaf> objects(leaves);
    Node n1, n2;
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    for (Leaf& l : objects)
        w.WriteObject(&l);
    w.WriteObject(&n1);
    const std::size_t before = w.GetPosition();
    w.WriteObject(&n2);
    const Bytes& out = w.GetBuffer();
    // FF 7F is the escape, then 0x80000000 + class 0x8000 = 0x80008000, low byte first. The last
    // three bytes are n2 itself: a null child (00 00) and an empty name (00).
    EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(before), out.end()),
              (Bytes{0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00}));

    PfArchiveReader r(out);
    r.AddClass(Leaf::kClass);
    r.AddClass(Node::kClass);
    for (int i = 0; i < leaves; ++i)
        ASSERT_TRUE(r.ReadObject<Leaf>());
    EXPECT_TRUE(r.ReadObject<Node>());
    EXPECT_TRUE(r.ReadObject<Node>());
    EXPECT_TRUE(r.IsAtEnd());
}

TEST(PfArchive, DeeplyNestedObjectsAreRefused)
{
    // A node whose child record is again a node, many times over.
    Bytes data = Concat({{0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00}, Text("Node")});
    // Each 0x8001 opens another Node as the child of the one before. The depth limit has to strike
    // before the tags run out, which would give EndOfFile instead, and before the mismatch with
    // the Leaf that Node::Load asks for.
    for (int i = 0; i < 200; ++i)
        data.insert(data.end(), {0x01, 0x80});
    PfArchiveReader r(data);
    r.AddClass(Leaf::kClass);
    r.AddClass(Node::kClass);
    EXPECT_EQ(CauseOf([&] { r.ReadObject(); }), PfArchiveCause::BadValue);
}

// ---------------------------------------------------------------- damage

TEST(PfArchive, EveryTruncationFailsCleanly)
{
    Leaf leaf;
    leaf.value = 5;
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    w.WriteLong(42);
    // Chosen to need the 6-byte count form; likewise the 300-character string below needs a 3-byte
    // prefix. Cuts can then fall inside the escapes too.
    w.WriteCount(0x10000);
    w.WriteString(std::string(300, 'a'));
    w.WriteString("\u00E9t\u00E9", PfTextEncoding::Utf16);
    w.WriteObject(&leaf);
    w.WriteDouble(2.5);
    const Bytes full = w.GetBuffer();

    // On a cut archive the values before the cut must still be right; the first read that lacks
    // bytes throws and ends the lambda.
    auto readAll = [](PfArchiveReader& r) {
        EXPECT_EQ(r.ReadLong(), 42);
        EXPECT_EQ(r.ReadCount(), 0x10000u);
        EXPECT_EQ(r.ReadString().size(), 300u);
        EXPECT_EQ(r.ReadString(), "\u00E9t\u00E9");
        EXPECT_EQ(r.ReadObject<Leaf>()->value, 5);
        EXPECT_EQ(r.ReadDouble(), 2.5);
    };
    {
        PfArchiveReader r(full);
        r.AddClass(Leaf::kClass);
        readAll(r);
        EXPECT_TRUE(r.IsAtEnd());
    }
    // Runs from an empty archive up to one byte short, 344 of 345 bytes; the full length was read
    // successfully above.
    for (std::size_t cut = 0; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        PfArchiveReader r(std::span<const std::uint8_t>(full.data(), cut));
        r.AddClass(Leaf::kClass);
        EXPECT_EQ(CauseOf([&] { readAll(r); }), PfArchiveCause::EndOfFile);
    }
}

// The declared size must be held against the bytes left before memory is reserved. Reserving first
// could throw std::bad_alloc or std::length_error, which CauseOf does not turn into EndOfFile.
// Doubling 2^64-1 UTF-16 units into bytes would also overflow 64 bits. ReadCount(1) checks the
// count against the data left, while ReadCount() returns any count as it stands.
TEST(PfArchive, HugeDeclaredLengthsFailWithoutAllocating)
{
    struct Case {
        const char* name;
        Bytes data;
        std::function<void(PfArchiveReader&)> read;
    } cases[] = {
        {"string of 2^32-2 bytes", {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 'a'},
         [](PfArchiveReader& r) { r.ReadString(); }},
        {"string of 2^63 bytes", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0x80},
         [](PfArchiveReader& r) { r.ReadString(); }},
        {"utf16 string longer than its data", {0xFF, 0xFE, 0xFF, 0x02, 'a', 0},
         [](PfArchiveReader& r) { r.ReadString(); }},
        {"utf16 of 2^64-1 units",
         {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
         [](PfArchiveReader& r) { r.ReadString(); }},
        {"count of 2^32-2 items", {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 1, 2},
         [](PfArchiveReader& r) { r.ReadCount(1); }},
        {"int array of 30000", {0x30, 0x75, 1, 2, 3, 4},
         [](PfArchiveReader& r) {
             // The count 0x7530 is 30000, so the elements would need 120000 bytes where 4 are
             // left.
             PfArray<std::int32_t> a;
             PfLoadArray(r, a);
         }},
        {"string array of 2^32-2", {0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0},
         [](PfArchiveReader& r) {
             // Even an empty string takes one byte, so a count far above the single byte left
             // cannot be met.
             PfArray<std::string> a;
             PfLoadArray(r, a);
         }},
        {"block", {1, 2, 3}, [](PfArchiveReader& r) { r.ReadBlock(SIZE_MAX); }},
        {"skip", {1, 2, 3}, [](PfArchiveReader& r) { r.Skip(SIZE_MAX); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PfArchiveReader r(c.data);
        EXPECT_EQ(CauseOf([&] { c.read(r); }), PfArchiveCause::EndOfFile);
    }
}

TEST(PfArchive, ShortReadReturnsWhatIsThere)
{
    const Bytes data{1, 2, 3};
    PfArchiveReader r(data);
    // Filled with 9 so that a partial copy by the failing read would show.
    std::uint8_t buf[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(CauseOf([&] { r.ReadBytes(buf, 4); }), PfArchiveCause::EndOfFile);
    EXPECT_EQ(buf[0], 9); // nothing taken by a failed exact read
    EXPECT_EQ(r.GetPosition(), 0u);
    // Unlike ReadBytes, Read takes what there is and returns the number of bytes; at the end it
    // returns 0 and does not throw.
    EXPECT_EQ(r.Read(buf, 8), 3u);
    EXPECT_EQ(buf[2], 3);
    EXPECT_EQ(r.Read(buf, 8), 0u);
    EXPECT_EQ(CauseOf([&] { r.Seek(4); }), PfArchiveCause::EndOfFile);
}

// The writer stores NaN and infinity as they are; only the ReadFinite calls refuse them.
TEST(PfArchive, NonFiniteNumbersAreRefusedWhereAsked)
{
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    w.WriteDouble(std::numeric_limits<double>::quiet_NaN());
    w.WriteFloat(std::numeric_limits<float>::infinity());
    PfArchiveReader r(w.GetBuffer());
    EXPECT_EQ(CauseOf([&] { r.ReadFiniteDouble(); }), PfArchiveCause::BadValue);
    // Depends on the refused double having been consumed. Had the position stayed put, this would
    // read the low half of the NaN, four zero bytes on common platforms, which is a finite 0.0f.
    EXPECT_EQ(CauseOf([&] { r.ReadFiniteFloat(); }), PfArchiveCause::BadValue);
    PfArchiveReader raw(w.GetBuffer());
    // NaN compares unequal even to itself, so an equality check could not be used.
    EXPECT_TRUE(std::isnan(raw.ReadDouble()));
}

// ---------------------------------------------------------------- arrays

TEST(PfArchive, ArraysInTheFrameworkLayout)
{
    PfArray<std::int32_t> ints;
    ints.Add(1);
    ints.Add(-2);
    PfArray<bool> bools;
    bools.Add(true);
    bools.Add(false);
    PfArray<double> doubles;
    doubles.Add(0.5);
    PfArray<std::string> texts;
    texts.Add("a");
    texts.Add("Pav\u00E8");
    PfArray<std::uint32_t> empty;

    PfArchiveWriter w(PfTextEncoding::Windows1252);
    PfStoreArray(w, ints);
    PfStoreArray(w, bools);
    PfStoreArray(w, doubles);
    PfStoreArray(w, texts);
    PfStoreArray(w, empty);
    const Bytes expected = {2, 0, 1, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xE0,
                            0x3F, 2, 0, 1, 'a', 4, 'P', 'a', 'v', 0xE8, 0, 0};
    EXPECT_EQ(w.GetBuffer(), expected);

    PfArray<std::int32_t> ints2;
    ints2.Add(99); // loading replaces what was there
    PfArray<bool> bools2;
    PfArray<double> doubles2;
    PfArray<std::string> texts2;
    PfArray<std::uint32_t> empty2;
    PfArchiveReader r(expected);
    PfLoadArray(r, ints2);
    PfLoadArray(r, bools2);
    PfLoadArray(r, doubles2);
    PfLoadArray(r, texts2);
    PfLoadArray(r, empty2);
    EXPECT_EQ((std::vector<std::int32_t>(ints2.begin(), ints2.end())), (std::vector<std::int32_t>{1, -2}));
    EXPECT_EQ((std::vector<bool>(bools2.begin(), bools2.end())), (std::vector<bool>{true, false}));
    EXPECT_EQ(doubles2.GetSize(), 1);
    EXPECT_EQ(doubles2[0], 0.5);
    EXPECT_EQ((std::vector<std::string>(texts2.begin(), texts2.end())),
              (std::vector<std::string>{"a", "Pav\u00E8"}));
    EXPECT_TRUE(empty2.IsEmpty());
    EXPECT_TRUE(r.IsAtEnd());
}

TEST(PfArchive, ArrayLoadingChecksItsElements)
{
    PfArray<std::uint8_t> big;
    // 0xFFFF is the smallest size that needs the long count, giving 2 + 4 + 65535 bytes.
    big.SetSize(0xFFFF);
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    PfStoreArray(w, big);
    EXPECT_EQ(w.GetBuffer().size(), 6u + 0xFFFF);
    EXPECT_EQ((Bytes(w.GetBuffer().begin(), w.GetBuffer().begin() + 6)), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));

    // Count 1, then the byte 2: any value but zero must load as true.
    const Bytes boolByte = {1, 0, 2};
    PfArray<bool> b;
    PfArchiveReader rb(boolByte);
    PfLoadArray(rb, b);
    EXPECT_TRUE(b[0]);

    PfArray<double> d;
    d.Add(3.0);
    PfArchiveWriter wn(PfTextEncoding::Windows1252);
    wn.WriteCount(1);
    wn.WriteDouble(std::numeric_limits<double>::infinity());
    // The count is sound and the data complete, so only the element check can fail: loading an
    // array of doubles refuses infinity.
    PfArchiveReader rn(wn.GetBuffer());
    EXPECT_EQ(CauseOf([&] { PfLoadArray(rn, d); }), PfArchiveCause::BadValue);
    ASSERT_EQ(d.GetSize(), 1); // a failed load leaves the array as it was
    EXPECT_EQ(d[0], 3.0);
}

// ---------------------------------------------------------------- files

class PfArchiveFile : public ::testing::Test {
protected:
    // Lists the folder's names, so a temporary file left behind by a save shows up as an extra
    // entry.
    std::vector<std::string> Entries() const
    {
        return PfTestFolderNames(dir);
    }
    // Must stay above dir: members are initialised in declaration order, and dir takes its path
    // from this one.
    PfTestFolder m_folder{"pfarchive"};
    std::filesystem::path dir = m_folder.Path();
};

TEST_F(PfArchiveFile, SaveAndReadBackReplacingTheOldFile)
{
    const std::string path = (dir / "project.vdp").string();
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before the save replaces it.
        std::ofstream(path) << "old";
    }
    ::chmod(path.c_str(), 0640);
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    w.WriteFloat(15.1f);
    w.WriteString("Garden");
    w.SaveToFile(path);
    EXPECT_EQ(Entries(), std::vector<std::string>{"project.vdp"});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The replacement must take over the old file's permissions. The mask drops the file type bits
    // that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    PfArchiveReader r(PfArchiveReader::ReadFile(path));
    EXPECT_EQ(r.ReadFloat(), 15.1f);
    EXPECT_EQ(r.ReadString(), "Garden");
    EXPECT_TRUE(r.IsAtEnd());
}

TEST_F(PfArchiveFile, FailedSaveLeavesTheOldFileAndNoTemporary)
{
    const std::string path = (dir / "project.vdp").string();
    {
        std::ofstream(path) << "old contents";
    }
    // The file system refuses the write part-way: a file size limit below the
    // archive's size (a full disk behaves the same way).
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    // 64 KiB against a limit of 4096 bytes, so the write starts and then fails.
    w.WriteBytes(std::vector<std::uint8_t>(64 * 1024, 7));
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
    // that SaveToFile can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // afterwards.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The cause is kept and checked only after the limit and handler are restored, since both
    // apply to the whole test program.
    PfArchiveCause cause = CauseOf([&] { w.SaveToFile(path); });
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(cause, PfArchiveCause::FileError);

    EXPECT_EQ(Entries(), std::vector<std::string>{"project.vdp"});
    std::ifstream in(path);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "old contents");
}

TEST_F(PfArchiveFile, UnwritablePlacesAndMissingFilesFail)
{
    PfArchiveWriter w(PfTextEncoding::Windows1252);
    w.WriteByte(1);
    EXPECT_EQ(CauseOf([&] { w.SaveToFile((dir / "missing" / "a.vdp").string()); }), PfArchiveCause::FileError);
    std::filesystem::create_directory(dir / "sub");
    // The target is an existing directory. The save must fail without leaving a temporary beside
    // it or inside it, which the next two checks cover.
    EXPECT_EQ(CauseOf([&] { w.SaveToFile((dir / "sub").string()); }), PfArchiveCause::FileError);
    EXPECT_EQ(Entries(), std::vector<std::string>{"sub"});
    EXPECT_TRUE(std::filesystem::is_empty(dir / "sub"));

    EXPECT_EQ(CauseOf([&] { PfArchiveReader::ReadFile((dir / "none.vdp").string()); }), PfArchiveCause::FileError);
    // Linux lets a directory be opened for reading, so a successful open alone does not prove
    // there is a file to read.
    EXPECT_EQ(CauseOf([&] { PfArchiveReader::ReadFile((dir / "sub").string()); }), PfArchiveCause::FileError);
    w.SaveToFile((dir / "a.vdp").string());
    // A limit of 0 against a file of one byte: the smallest excess.
    EXPECT_EQ(CauseOf([&] { PfArchiveReader::ReadFile((dir / "a.vdp").string(), 0); }), PfArchiveCause::FileError);
    // A file that states no size (or grows while read) is still held to the limit.
    EXPECT_EQ(CauseOf([&] { PfArchiveReader::ReadFile("/proc/self/status", 10); }), PfArchiveCause::FileError);
    // Files under /proc report size 0, so the content has to be read until it ends. Getting more
    // than 10 bytes also proves that the limit of 10 above was really exceeded.
    EXPECT_GT(PfArchiveReader::ReadFile("/proc/self/status").size(), 10u);
}

TEST_F(PfArchiveFile, AFifoUnderAProjectNameIsRefusedWithoutWaiting)
{
    const std::string fifo = (dir / "x.vdp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // With no writer an open of the FIFO would wait for ever; the alarm ends
    // the test program instead of letting it hang.
    ::alarm(10);
    // Has to fail at once although no writer ever opens the other end. The alarm is cancelled
    // right after, or it would end the program during a later test.
    EXPECT_EQ(CauseOf([&] { PfArchiveReader::ReadFile(fifo); }), PfArchiveCause::FileError);
    ::alarm(0);
}

} // namespace
