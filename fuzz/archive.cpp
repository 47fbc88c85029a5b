// The archive reader under any bytes. The input is read as a self-describing
// sequence: an operation byte, then one value of the kind it names (numbers,
// counts, both string forms, arrays, nested objects). Whatever was read
// before the first failure is written again with the archive writer; reading
// that back must give the same values, and writing those must give the same
// bytes: nothing that was not damaged changes in a read and write.
#include "fuzz/support/FuzzSeeds.h"
#include "platform/PfArchive.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <variant>

namespace {

// One value as read, for comparing two reads.
struct Value {
    uint8_t op = 0;
    uint64_t number = 0;        // integers, counts, the bits of floating point values
    std::string text;           // strings
    std::vector<uint64_t> list; // array elements; an object tree, flattened
    bool operator==(const Value&) const = default;
};


// A versionable object holding a number, a name and an optional child, as a
// drawing's objects nest.
class Node : public PfSerializable {
public:
    static const PfSerialClass kClass;
    const PfSerialClass& GetSerialClass() const override { return kClass; }
    void Store(PfArchiveWriter& ar) const override
    {
        ar.WriteDWord(m_number);
        ar.WriteString(m_name, PfTextEncoding::Utf16);
        ar.WriteObject(m_child.get());
    }
    void Load(PfArchiveReader& ar) override
    {
        m_number = ar.ReadDWord();
        m_name = ar.ReadString();
        m_child = ar.ReadObject<Node>();
    }
    void Flatten(Value& v) const
    {
        v.list.push_back(m_number);
        v.text += m_name;
        v.text += '\0';
        if (m_child)
            m_child->Flatten(v);
    }
    uint32_t m_number = 0;
    std::string m_name;
    std::unique_ptr<Node> m_child;
};

const PfSerialClass Node::kClass = {"CFuzzNode", 2, true, [] { return std::unique_ptr<PfSerializable>(new Node); }};

constexpr int kOps = 10;

uint64_t Bits(double d)
{
    uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return b;
}

// Reads values until the data ends or a read fails; objects are kept so that
// they can be written again.
std::vector<Value> ReadAll(PfArchiveReader& ar, std::vector<std::unique_ptr<Node>>& objects)
{
    ar.AddClass(Node::kClass);
    std::vector<Value> values;
    try {
        while (!ar.IsAtEnd()) {
            Value v;
            v.op = ar.ReadByte();
            switch (v.op % kOps) {
            case 0: v.number = ar.ReadWord(); break;
            case 1: v.number = ar.ReadDWord(); break;
            case 2: v.number = ar.ReadULongLong(); break;
            case 3: v.number = Bits(ar.ReadFiniteDouble()); break;
            case 4: v.number = ar.ReadCount(); break;
            case 5: v.text = ar.ReadString(); break;
            case 6: {
                PfArray<int32_t> a;
                PfLoadArray(ar, a);
                for (int32_t x : a)
                    v.list.push_back(static_cast<uint32_t>(x));
                break;
            }
            case 7: {
                PfArray<std::string> a;
                PfLoadArray(ar, a);
                for (const std::string& s : a) {
                    v.text += s;
                    v.list.push_back(s.size());
                }
                break;
            }
            case 8: {
                PfArray<double> a;
                PfLoadArray(ar, a);
                for (double x : a) {
                    if (!std::isfinite(x))
                        std::abort(); // a double array holds finite values only
                    v.list.push_back(Bits(x));
                }
                break;
            }
            default: {
                std::unique_ptr<Node> node = ar.ReadObject<Node>();
                v.number = node ? 1 : 0;
                if (node)
                    node->Flatten(v);
                objects.push_back(std::move(node));
                break;
            }
            }
            values.push_back(std::move(v));
        }
    } catch (const PfArchiveError&) {
        // The damaged rest is dropped; what was read before it stays.
    }
    return values;
}

double FromBits(uint64_t b)
{
    double d;
    std::memcpy(&d, &b, sizeof d);
    return d;
}

std::vector<uint8_t> WriteAll(const std::vector<Value>& values, const std::vector<std::unique_ptr<Node>>& objects)
{
    PfArchiveWriter ar(PfTextEncoding::Utf16);
    size_t object = 0;
    for (const Value& v : values) {
        ar.WriteByte(v.op);
        switch (v.op % kOps) {
        case 0: ar.WriteWord(static_cast<uint16_t>(v.number)); break;
        case 1: ar.WriteDWord(static_cast<uint32_t>(v.number)); break;
        case 2: ar.WriteULongLong(v.number); break;
        case 3: ar.WriteDouble(FromBits(v.number)); break;
        case 4: ar.WriteCount(v.number); break;
        case 5: ar.WriteString(v.text); break;
        case 6: {
            PfArray<int32_t> a;
            for (uint64_t x : v.list)
                a.Add(static_cast<int32_t>(static_cast<uint32_t>(x)));
            PfStoreArray(ar, a);
            break;
        }
        case 7: {
            PfArray<std::string> a;
            size_t start = 0;
            for (uint64_t length : v.list) {
                a.Add(v.text.substr(start, length));
                start += length;
            }
            PfStoreArray(ar, a);
            break;
        }
        case 8: {
            PfArray<double> a;
            for (uint64_t x : v.list)
                a.Add(FromBits(x));
            PfStoreArray(ar, a);
            break;
        }
        default: ar.WriteObject(objects.at(object++).get()); break;
        }
    }
    return ar.TakeBuffer();
}

void Put(std::string& s, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
}

} // namespace

std::vector<std::string> VerdigoFuzzSeeds()
{
    std::vector<std::string> seeds;
    // Every kind once, from the writer itself.
    {
        std::vector<Value> values;
        Value v;
        v.op = 0, v.number = 0xBEEF, values.push_back(v);
        v = {}, v.op = 1, v.number = 0xFFFFFFFF, values.push_back(v);
        v = {}, v.op = 2, v.number = 1ull << 60, values.push_back(v);
        v = {}, v.op = 3, v.number = Bits(-2.5), values.push_back(v);
        v = {}, v.op = 4, v.number = 70000, values.push_back(v);
        v = {}, v.op = 5, v.text = "Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac", values.push_back(v);
        v = {}, v.op = 6, v.list = {1, 2, 0xFFFFFFFF}, values.push_back(v);
        v = {}, v.op = 7, v.text = "oakmaple", v.list = {3, 5}, values.push_back(v);
        v = {}, v.op = 8, v.list = {Bits(0.5), Bits(1e300)}, values.push_back(v);
        std::vector<std::unique_ptr<Node>> objects;
        auto root = std::make_unique<Node>();
        root->m_number = 7, root->m_name = "bed";
        root->m_child = std::make_unique<Node>();
        root->m_child->m_name = "rose";
        objects.push_back(std::move(root));
        objects.push_back(nullptr);
        v = {}, v.op = 9, values.push_back(v);
        v.op = 19, values.push_back(v);
        const std::vector<uint8_t> bytes = WriteAll(values, objects);
        seeds.emplace_back(bytes.begin(), bytes.end());
    }
    // Single-byte strings of each length form, and a long count form.
    std::string s;
    s += char(5), Put(s, 3, 1), s += "abc";
    s += char(5), s += char(0xFF), Put(s, 300, 2), s += std::string(300, 'x');
    s += char(4), Put(s, 0xFFFF, 2), Put(s, 0xFFFFFFFF, 4), Put(s, 5, 8);
    seeds.push_back(s);
    // Hostile counts and lengths that the data cannot hold.
    s.clear();
    s += char(6), Put(s, 0xFFFF, 2), Put(s, 0xFFFFFFFE, 4);
    seeds.push_back(s);
    s.clear();
    s += char(5), s += char(0xFF), Put(s, 0xFFFF, 2), Put(s, 0xFFFFFFFF, 4), Put(s, ~0ull, 8);
    seeds.push_back(s);
    // An object naming an unknown class, and a reference to nothing read.
    s.clear();
    s += char(9), Put(s, 0xFFFF, 2), Put(s, 1, 2), Put(s, 5, 2), s += "CNope";
    seeds.push_back(s);
    s.clear();
    s += char(9), Put(s, 0x8005, 2);
    seeds.push_back(s);
    // Objects nested deeper than any drawing.
    s.clear();
    s += char(9), Put(s, 0xFFFF, 2), Put(s, 2, 2), Put(s, 9, 2), s += "CFuzzNode";
    for (int i = 0; i < 100; ++i)
        Put(s, 0, 4), s += char(0), Put(s, 0x8001, 2);
    seeds.push_back(s);
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::unique_ptr<Node>> objects;
    PfArchiveReader first(std::span<const uint8_t>(data, size));
    const std::vector<Value> values = ReadAll(first, objects);
    if (first.GetPosition() > size)
        std::abort();

    const std::vector<uint8_t> written = WriteAll(values, objects);
    std::vector<std::unique_ptr<Node>> again;
    PfArchiveReader second{std::span<const uint8_t>(written)};
    const std::vector<Value> reread = ReadAll(second, again);
    if (reread != values || !second.IsAtEnd())
        std::abort();
    if (WriteAll(reread, again) != written)
        std::abort();
    return 0;
}
