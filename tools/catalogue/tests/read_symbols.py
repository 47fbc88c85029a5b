# Reads symbol libraries (".slb") with olefile in strict mode, an independent
# reader of compound files, and prints what each holds:
#   library <file name> version <n> entries <count>
#   entry <TAB> name <TAB> type <TAB> object id <TAB> bytes of Bitmaps/Small
#         <TAB> bytes of Bitmaps/Color <TAB> colours of Color <TAB> colours of Small
# where the colours are the "r,g,b" of every pixel value a preview uses,
# sorted, joined by blanks. Ends with "done" when every file was read; a
# defect olefile finds or a broken entry prints "fault <file>: <reason>".
import os
import struct
import sys

import olefile


def field(entry, offset, size):
    return entry[offset:offset + size].split(b"\0", 1)[0].decode("cp1252")


def colours(bmp):
    # A 4-bit bitmap file: the pixel offset, the size, the colour table and
    # the rows bottom-up, each padded to 4 bytes.
    if len(bmp) < 118 or bmp[:2] != b"BM":
        return "none"
    offset = struct.unpack("<I", bmp[10:14])[0]
    width, height = struct.unpack("<ii", bmp[18:26])
    bits = struct.unpack("<H", bmp[28:30])[0]
    if bits != 4:
        return "bits%d" % bits
    table = [bmp[54 + 4 * k:58 + 4 * k] for k in range(16)]
    row = ((width * 4 + 31) // 32) * 4
    used = set()
    for y in range(abs(height)):
        line = bmp[offset + y * row:offset + (y + 1) * row]
        for x in range(width):
            byte = line[x // 2]
            used.add(byte >> 4 if x % 2 == 0 else byte & 0xF)
    return " ".join(sorted("%d,%d,%d" % (table[k][2], table[k][1], table[k][0]) for k in used))


def stream(ole, path):
    if not ole.exists(path) or ole.get_type(path) != olefile.STGTY_STREAM:
        return None
    return ole.openstream(path).read()


def read(path):
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    version = stream(ole, "Version")
    directory = stream(ole, "Directory")
    if version is None or len(version) != 62 or directory is None or len(directory) % 200:
        raise ValueError("no Version stream of 62 bytes or no Directory of whole entries")
    print("library %s version %d entries %d" % (os.path.basename(path), struct.unpack("<H", version[:2])[0],
                                                len(directory) // 200))
    for index in range(len(directory) // 200):
        entry = directory[index * 200:(index + 1) * 200]
        storage = field(entry, 160, 32)
        if stream(ole, storage + "/Halvern2D") is None:
            raise ValueError("entry %d names no storage with a definition" % index)
        small = stream(ole, storage + "/Bitmaps/Small") or b""
        color = stream(ole, storage + "/Bitmaps/Color") or b""
        print("entry\t%s\t%s\t%d\t%d\t%d\t%s\t%s" % (field(entry, 0, 64), field(entry, 64, 32),
                                                   struct.unpack("<i", entry[196:200])[0], len(small), len(color),
                                                   colours(color), colours(small)))
    ole.close()


def main():
    for path in sys.argv[1:]:
        try:
            read(path)
        except Exception as fault:  # every defect is a finding of the test
            print("fault %s: %s" % (os.path.basename(path), fault))
            return
    print("done")


main()
