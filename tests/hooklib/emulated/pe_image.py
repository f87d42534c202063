"""A 32-bit Windows DLL read for an emulator: its sections placed at a base of
the caller's choosing with the base relocations applied, its imports listed
by DLL and name, its exports by ordinal. Only what a small DLL built by
mingw-w64 uses: no delay-load imports, no bound imports, no TLS callbacks."""

import struct


class PeError(Exception):
    pass


def _u16(data, off):
    return struct.unpack_from("<H", data, off)[0]


def _u32(data, off):
    return struct.unpack_from("<I", data, off)[0]


def _cstring(data, off):
    end = data.index(b"\0", off)
    return data[off:end].decode("ascii")


class PeImage:
    """The DLL file's headers, sections and directories."""

    def __init__(self, data):
        if data[:2] != b"MZ":
            raise PeError("not an MZ executable")
        pe = _u32(data, 0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE header")
        self.machine = _u16(data, pe + 4)
        sections = _u16(data, pe + 6)
        optional_size = _u16(data, pe + 20)
        self.characteristics = _u16(data, pe + 22)
        opt = pe + 24
        if _u16(data, opt) != 0x10B:
            raise PeError("not a 32-bit (PE32) image")
        self.entry_rva = _u32(data, opt + 16)
        self.preferred_base = _u32(data, opt + 28)
        self.image_size = _u32(data, opt + 56)
        self.headers_size = _u32(data, opt + 60)
        directories = opt + 96
        self.directories = [struct.unpack_from("<II", data, directories + 8 * i)
                            for i in range(_u32(data, opt + 92))]
        self.sections = []
        for i in range(sections):
            s = opt + optional_size + 40 * i
            name = data[s:s + 8].rstrip(b"\0").decode("ascii", "replace")
            vsize, rva, raw_size, raw_off = struct.unpack_from("<IIII", data, s + 8)
            self.sections.append((name, rva, vsize, raw_off, raw_size))
        self.file = data

    def mapped(self):
        """The image as the loader lays it out in memory, at its preferred base."""
        image = bytearray(self.image_size)
        image[:self.headers_size] = self.file[:self.headers_size]
        for _, rva, vsize, raw_off, raw_size in self.sections:
            size = min(raw_size, vsize) if vsize else raw_size
            image[rva:rva + size] = self.file[raw_off:raw_off + size]
        return image

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def relocate(self, image, base):
        """Applies the base relocations for loading at `base`; returns how many."""
        delta = (base - self.preferred_base) & 0xFFFFFFFF
        rva, size = self.directory(5)
        count, off = 0, rva
        while off < rva + size:
            page, block = _u32(image, off), _u32(image, off + 4)
            if block < 8:
                break
            for i in range((block - 8) // 2):
                entry = _u16(image, off + 8 + 2 * i)
                kind, where = entry >> 12, page + (entry & 0xFFF)
                if kind == 3:  # HIGHLOW: a 32-bit address
                    struct.pack_into("<I", image, where, (_u32(image, where) + delta) & 0xFFFFFFFF)
                    count += 1
                elif kind != 0:  # ABSOLUTE is padding
                    raise PeError("relocation type %d not handled" % kind)
            off += block
        return count

    def imports(self, image):
        """[(dll, name, rva of its address slot)] from the import directory."""
        rva, _ = self.directory(1)
        found = []
        while rva:
            lookup, _, _, name_rva, slots = struct.unpack_from("<IIIII", image, rva)
            if name_rva == 0:
                break
            dll = _cstring(image, name_rva).upper()
            table = lookup or slots
            i = 0
            while True:
                thunk = _u32(image, table + 4 * i)
                if thunk == 0:
                    break
                if thunk & 0x80000000:
                    name = "#%d" % (thunk & 0xFFFF)
                else:
                    name = _cstring(image, thunk + 2)
                found.append((dll, name, slots + 4 * i))
                i += 1
            rva += 20
        return found

    def exports(self, image):
        """({ordinal: rva}, [names]) from the export directory."""
        rva, _ = self.directory(0)
        if rva == 0:
            return {}, []
        base, functions, names, functions_rva, names_rva = struct.unpack_from("<IIIII", image, rva + 16)
        by_ordinal = {}
        for i in range(functions):
            address = _u32(image, functions_rva + 4 * i)
            if address:
                by_ordinal[base + i] = address
        return by_ordinal, [_cstring(image, _u32(image, names_rva + 4 * i)) for i in range(names)]
