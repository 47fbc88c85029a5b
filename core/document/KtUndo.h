#pragma once
// The undo and redo journal of a drawing. It keeps no entity objects: each
// undoable step (a group) is a log in the native stream format, held in an
// in-memory chain file of 16384-byte blocks, that says which entities were
// added, what changed entities looked like before the change, and the full
// records of deleted ones. The operations are KtDwg's (KtUndo.cpp); this
// header holds the journal's own state and the layout of a group log.
//
// Record layout of a group log:
//   added        i32 0, u32 uid, u32 0 (a handle slot, ignored when read)
//   changed      i32 1, u32 uid, u32 0 (ignored), u32 body length, the body
//                as the entity's Save_CAD3D writes it
//   deleted      i32 2, the entity's framed record (kind, length, body)
//   deleted at   i32 4, u32 uid before it in its list, u32 uid after it (0 at an end), the framed record
//   end of group i32 3
//   variables    i32 5, u32 length, the drawing variables as the native
//                file's variables stream writes them
//   layers       i32 6, u32 length, the layer table's snapshot
//                (KtTbl_LAYER::Snapshot)
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_set>

#include "core/stream/KtNullFile.h"
#include "core/stream/KtSaveContext.h"

inline constexpr std::int32_t kUndoRecordAdded = 0;
inline constexpr std::int32_t kUndoRecordChanged = 1;
inline constexpr std::int32_t kUndoRecordDeleted = 2;
inline constexpr std::int32_t kUndoRecordEnd = 3;
inline constexpr std::int32_t kUndoRecordDeletedAt = 4; // what RecordDelete writes; 2 is still read
inline constexpr std::int32_t kUndoRecordVariables = 5;
inline constexpr std::int32_t kUndoRecordLayers = 6;
inline constexpr std::uint32_t kUndoBlockSize = 16384;
// Commands whose names title the replay's progress window.
inline constexpr int kUndoCommandUndo = 299;
inline constexpr int kUndoCommandRedo = 298;

// One closed group: its log (owned) and the name it is listed by.
struct KtUndoEntry {
    std::unique_ptr<KtChainFile> file;
    std::string name;
};

// Closed groups, the newest at the front.
using KtUndoEntryList = std::list<std::unique_ptr<KtUndoEntry>>;

// What a drawing keeps of its journal.
struct KtUndoJournal {
    KtUndoEntryList undo;
    KtUndoEntryList redo;
    // The open group: its log, the writer over it and its name. No file
    // and no writer until the first UndoOpen.
    std::unique_ptr<KtChainFile> file;
    std::unique_ptr<KtSaveContext> writer;
    std::string name;
    // The entities the open group already holds what is needed to restore.
    std::unordered_set<std::uint32_t> recorded;
    // The open group already holds the variables as they were.
    bool variablesRecorded = false;
    // The open group already holds the layer table as it was.
    bool layersRecorded = false;

    // Flushes the writer; true when the open group holds records.
    bool OpenGroupHasData();
};
