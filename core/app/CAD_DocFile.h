#pragma once
// The three document workers: reading a drawing through the filter that
// recognises its file, merging a file into a drawing as one undo step, and
// writing a drawing through its filter. The filters and the document come
// through the interfaces below, which the document layer installs.
#include <cstdint>
#include <string>

#include "core/settings/KtFileServices.h"
#include "core/stream/KtFileException.h"
#include "core/util/KtStatus.h"

class KtDbDrawing;
class KtLoad;
class KtSaveContext;
class PfFile;

// What a filter's IsValid answers for a file it can read.
inline constexpr uint32_t kFilterValid = 0x10000;
inline constexpr uint32_t kFilterValidOther = 0x40000;

// The status of a read or write that failed in silent mode.
inline constexpr KtStatus kDocFailedSilently = 0x00009820;

// The record's flags the workers set or read.
inline constexpr uint32_t kDocReadOnly = 0x2;         // opened read-only; set after a failed write
inline constexpr uint32_t kDocConverted = 0x80000000; // read as native already: not recorded again

// A file filter as the workers drive it.
class KtDocFilter {
public:
    virtual ~KtDocFilter() = default;
    // kFilterValid or kFilterValidOther when the filter can read the file
    // (the file stands at the start position).
    virtual uint32_t IsValid(PfFile& file, const char* path) = 0;
    virtual bool ImportDrawing(KtLoad& load) = 0;
    // Failures throw (the file and archive exceptions, or any other).
    virtual void ExportDrawing(KtSaveContext& save) = 0;
    // Called before and after an import (1) or an export (0).
    virtual void Prepare(int /*importing*/) {}
    virtual void Complete(int /*importing*/) {}
    virtual std::string Name() const = 0;
    // kFilterReads, kFilterWrites, kFilterByExtension.
    virtual uint32_t Flags() const = 0;
    virtual bool SupportExport() const = 0;
};

// A document file with what reading and writing need besides its path.
struct KtDocFileInfo : KtFileInfo {
    PfFile* file = nullptr;
    int32_t sourceFilter = kNoFilter;
    int32_t version = 0; // the format version the reader found
};

// The drawing the workers fill or write.
class KtDocDrawing {
public:
    virtual ~KtDocDrawing() = default;
    virtual KtDbDrawing* Db() = 0;
    // 0x40: the file is read from its start; 0x200: only the selection is written.
    virtual uint32_t Flags() { return 0; }
    virtual void SetModified(bool /*modified*/) {}
    virtual void BeginUndo(int /*id*/) {}
    virtual void EndUndo() {}
};

// The application's part: the filter table, silent mode and the marks.
class KtDocHost {
public:
    virtual ~KtDocHost() = default;
    // The filter at index; null for kNoFilter or an index without one.
    virtual KtDocFilter* Filter(int32_t /*index*/) { return nullptr; }
    virtual int32_t NativeFilter() { return kNoFilter; }
    virtual bool IsSilent() { return false; }
    virtual bool IsLandscape() { return false; }
    // The file-type dialog; false when the user declines (and while the
    // dialog does not exist).
    virtual bool ConfirmFileType(int32_t& /*filter*/) { return false; }
    // A remote document's local copy moved from one path to another.
    virtual void RemapRemote(const std::string& /*from*/, const std::string& /*to*/) {}
    virtual void SetWaitCursor(bool /*on*/) {}

    bool readErrorReported = false;
};

// Installs the host (null: none) and returns the one before.
KtDocHost* KtSetDocHost(KtDocHost* host);

// Reads the record's file into the drawing; KT_STATUS_OK, or the status of
// the read error (kDocFailedSilently in silent mode).
KtStatus CAD_DocReadFile(KtDocDrawing& drawing, KtDocFileInfo& record);
// Imports the record's file into the drawing by the placement.
KtStatus CAD_DocMergeFile(KtDocDrawing& drawing, KtDocFileInfo& record, const void* placement);
// A save failure its writer explained in full (what could not be written
// and why): the save shows no box of its own and throws it on, so that the
// document tells its reason once.
class KtDocWriterFailure : public KtFileException {
public:
    using KtFileException::KtFileException;
};

// Writes the drawing through the record's filter. Outside silent mode a
// failure reaches the user and is thrown on (a KtDocWriterFailure is only
// thrown on, for its caller to tell); in silent mode nothing is shown and
// the failure is answered as kDocFailedSilently.
KtStatus CAD_DocWriteFile(KtDocDrawing& drawing, KtDocFileInfo& record);

// "%d %d %s": the writer's version, its entity flags and its file's name.
std::string KtSaveDiagnosticText(const KtSaveContext& save);
