#pragma once
// What a hedron face asks of its material. The drawing's material classes
// live above the geometry library, so they implement this interface and the
// face only copies, transforms, writes and destroys what it is given.
class AcGeMatrix3d;
class HvLoad;
class HvSave;

class KtGeMaterial {
public:
    virtual ~KtGeMaterial() = default;
    // A new material of the same kind and values, owned by the caller.
    virtual KtGeMaterial* Copy() const = 0;
    // Follows the face it belongs to when the hedron is transformed.
    virtual void TransformBy(const AcGeMatrix3d& m) = 0;
    // Writes the material's own record into the stream.
    virtual void Save_CAD3D(HvSave& save) const = 0;
};

// Reads one material record of any kind and returns a new material owned by
// the caller (null when the record is not a material it knows).
using KtGeMaterialReader = KtGeMaterial* (*)(HvLoad& load);
