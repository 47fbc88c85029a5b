# Reads a symbol library (".slb") with olefile in strict mode, an independent
# reader of compound files, and prints what it holds, one line each:
#   version <n>
#   entries <count of 200-byte directory entries>
#   entry <TAB> name <TAB> type <TAB> description <TAB> storage <TAB> object id
#         <TAB> bytes of "<storage>/Halvern2D" <TAB> bytes of "<storage>/Bitmaps/Color"
# and writes each entry's colour preview as <dump folder>/<index>.bmp.
# Any defect olefile finds, a missing stream or a bad directory size ends it
# with status 1 and the reason on standard error.
import os
import struct
import sys

import olefile


def field(entry, offset, size):
    return entry[offset:offset + size].split(b"\0", 1)[0].decode("cp1252")


def stream_size(ole, path):
    return ole.get_size(path) if ole.exists(path) and ole.get_type(path) == olefile.STGTY_STREAM else -1


def main():
    path, dumps = sys.argv[1], sys.argv[2]
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    version = ole.openstream("Version").read()
    if len(version) < 2:
        sys.exit("the Version stream is shorter than 2 bytes")
    print("version %d" % struct.unpack("<H", version[:2])[0])
    directory = ole.openstream("Directory").read()
    if len(directory) % 200:
        sys.exit("the Directory stream of %d bytes holds no whole number of 200-byte entries" % len(directory))
    print("entries %d" % (len(directory) // 200))
    for index in range(len(directory) // 200):
        entry = directory[index * 200:(index + 1) * 200]
        name = field(entry, 0, 64)
        if not name:
            continue
        storage = field(entry, 160, 32)
        object_id = struct.unpack("<i", entry[196:200])[0]
        if not ole.exists(storage) or ole.get_type(storage) != olefile.STGTY_STORAGE:
            sys.exit("the entry %r names no storage %r" % (name, storage))
        definition = stream_size(ole, storage + "/Halvern2D")
        color = stream_size(ole, storage + "/Bitmaps/Color")
        if color > 0:
            with open(os.path.join(dumps, "%d.bmp" % index), "wb") as out:
                out.write(ole.openstream(storage + "/Bitmaps/Color").read())
        print("entry\t%s\t%s\t%s\t%s\t%d\t%d\t%d" % (name, field(entry, 64, 32), field(entry, 96, 64), storage,
                                                   object_id, definition, color))
    ole.close()


main()
