"""One Windows process, emulated, with a 32-bit hook library mapped into it.

The library's i686 machine code runs in the Unicorn CPU emulator. Its imports
are bound to stubs that this module answers from a small model of the system
the library sees: a keyboard whose held keys the test sets, files, named
events, hooks, thread slots, windows of this and other processes. Every call
into the library is checked against the 32-bit __stdcall convention Windows
uses for a DLL's entry point, its exports and hook procedures: the callee
removes its arguments, and EBX, ESI, EDI and EBP come back unchanged."""

import random
import struct

from unicorn import Uc, UcError, UC_ARCH_X86, UC_MODE_32, UC_HOOK_CODE, UC_PROT_ALL
from unicorn.x86_const import (UC_X86_REG_EAX, UC_X86_REG_EBP, UC_X86_REG_EBX, UC_X86_REG_ECX,
                               UC_X86_REG_EDI, UC_X86_REG_EDX, UC_X86_REG_EIP, UC_X86_REG_ESI,
                               UC_X86_REG_ESP)

from pe_image import PeImage

LOAD_BASE = 0x10000000      # not the library's preferred base: its relocations are applied
STACK_BASE, STACK_SIZE = 0x00100000, 0x00100000
DATA_BASE, DATA_SIZE = 0x00300000, 0x00010000
STUB_BASE, STUB_SIZE = 0x7F000000, 0x00010000
RETURN_ADDRESS = STUB_BASE + STUB_SIZE - 16    # a call into the library ends here
CHAIN_RETURN = STUB_BASE + STUB_SIZE - 32      # a chained hook call returns here
INVALID_HANDLE = 0xFFFFFFFF
ERROR_FILE_NOT_FOUND, ERROR_ALREADY_EXISTS = 2, 183
CALLEE_SAVED = {"ebx": UC_X86_REG_EBX, "esi": UC_X86_REG_ESI, "edi": UC_X86_REG_EDI,
                "ebp": UC_X86_REG_EBP}
MSG_ADDRESS = DATA_BASE                       # the message record handed to the hook
OWN_WINDOW, OTHER_WINDOW = 0x00010010, 0x00020020


class Unanswered(Exception):
    """The library called an import the model does not answer."""


def ansi_to_wide(code):
    """What MultiByteToWideChar gives for one byte of code page 1252."""
    try:
        return ord(bytes([code]).decode("cp1252"))
    except UnicodeDecodeError:
        return code  # the five unassigned bytes map to the control character of the same value


class System:
    """The model of Windows the library's imports are answered from."""

    def __init__(self):
        self.pid, self.thread = 100, 1
        self.held = set()
        self.windows_directory = "C:\\WINDOWS"
        # Environment variables by upper-case name (LOCALAPPDATA): none set.
        self.environment = {}
        self.executable = "C:\\Program Files\\Writer\\WRITER.EXE"
        self.files = {}                 # upper-cased path -> bytes
        self.open_files = {}            # handle -> [bytes, position]
        self.events = {}                # name -> number of open handles
        self.event_handles = {}         # handle -> name
        self.hooks = {}                 # handle -> (id, procedure, module, thread)
        self.registered = {}            # message name -> number
        self.tls = {}                   # (thread, slot) -> value
        self.tls_slots = set()
        self.last_error = {}            # thread -> value
        self.window_owner = {OWN_WINDOW: self.pid, OTHER_WINDOW: 200}
        self.next_handle = 0x100
        self.counts = {}                # import name -> calls
        self.next_hook_calls = []       # (hook handle, code, removal, record, message, wParam)
        self.next_hook_result = 0x5EED5EED
        self.refuse_hook = False

    def handle(self):
        self.next_handle += 4
        return self.next_handle

    def hold_mark(self, name="Kestrova.KeyHook.Installed"):
        """Another process (the program) holds the named mark."""
        self.events[name] = self.events.get(name, 0) + 1

    def release_mark(self, name="Kestrova.KeyHook.Installed"):
        self.events[name] -= 1
        if self.events[name] == 0:
            del self.events[name]


class EmulatedProcess:
    """A process with the library mapped at LOAD_BASE; `call` runs one export."""

    def __init__(self, dll_bytes, system=None, chain=False, count=False):
        self.system = system or System()
        self.pe = PeImage(dll_bytes)
        if self.pe.machine != 0x14C:
            raise ValueError("not an i386 image (machine 0x%x)" % self.pe.machine)
        image = self.pe.mapped()
        self.relocations = self.pe.relocate(image, LOAD_BASE)
        self.exports, self.export_names = self.pe.exports(image)
        self.imports = self.pe.imports(image)
        self.stubs = {}
        for i, (dll, name, slot) in enumerate(self.imports):
            address = STUB_BASE + 16 * i
            self.stubs[address] = (dll, name)
            struct.pack_into("<I", image, slot, address)
        self.uc = Uc(UC_ARCH_X86, UC_MODE_32)
        size = (len(image) + 0xFFF) & ~0xFFF
        self.uc.mem_map(LOAD_BASE, size, UC_PROT_ALL)
        self.uc.mem_write(LOAD_BASE, bytes(image))
        self.image_end = LOAD_BASE + size
        for base, length in ((STACK_BASE, STACK_SIZE), (DATA_BASE, DATA_SIZE), (STUB_BASE, STUB_SIZE)):
            self.uc.mem_map(base, length, UC_PROT_ALL)
        self.uc.mem_write(STUB_BASE, b"\xCC" * STUB_SIZE)
        self.uc.hook_add(UC_HOOK_CODE, self._on_stub, begin=STUB_BASE, end=STUB_BASE + STUB_SIZE - 1)
        self.chain = chain          # CallNextHookEx calls the same hook procedure once more
        self._chain_frame = None
        self.violations = []        # calling-convention faults seen, as text
        self.instructions = None    # the library's instructions in the last call, when counted
        if count:
            self._count_instructions()

    # -- memory helpers ---------------------------------------------------
    def read_u32(self, address):
        return struct.unpack("<I", self.uc.mem_read(address, 4))[0]

    def write_u32(self, address, value):
        self.uc.mem_write(address, struct.pack("<I", value & 0xFFFFFFFF))

    def read_cstring(self, address, wide=False):
        out, step = [], 2 if wide else 1
        while True:
            unit = self.uc.mem_read(address, step)
            value = unit[0] | (unit[1] << 8 if wide else 0)
            if value == 0:
                return "".join(out)
            out.append(chr(value))
            address += step

    def write_text(self, address, text, capacity, wide=False):
        """Copies text and its NUL if it fits; returns its length, else 0."""
        if len(text) + 1 > capacity:
            return 0
        data = text.encode("utf-16-le") + b"\0\0" if wide else text.encode("latin-1") + b"\0"
        self.uc.mem_write(address, data)
        return len(text)

    def _count_instructions(self):
        """Counts the library's instructions per call (set before any code
        runs: the emulator instruments code as it first translates it)."""
        self.instructions = 0

        def count(uc, address, size, user):
            self.instructions += 1
        self.uc.hook_add(UC_HOOK_CODE, count, begin=LOAD_BASE, end=self.image_end - 1)

    # -- calls into the library --------------------------------------------
    def call(self, address, *args, label="call"):
        """Calls `address` as __stdcall with 32-bit arguments; returns EAX.
        A convention fault is recorded in `violations`."""
        esp = STACK_BASE + STACK_SIZE - 0x1000
        frame = struct.pack("<I", RETURN_ADDRESS) + b"".join(struct.pack("<I", a & 0xFFFFFFFF) for a in args)
        self.uc.mem_write(esp - len(frame), frame)
        self.uc.reg_write(UC_X86_REG_ESP, esp - len(frame))
        canaries = {name: random.getrandbits(32) for name in CALLEE_SAVED}
        for name, reg in CALLEE_SAVED.items():
            self.uc.reg_write(reg, canaries[name])
        for reg in (UC_X86_REG_EAX, UC_X86_REG_ECX, UC_X86_REG_EDX):
            self.uc.reg_write(reg, random.getrandbits(32))
        if self.instructions is not None:
            self.instructions = 0
        try:
            self.uc.emu_start(address, RETURN_ADDRESS, timeout=2_000_000)
        except UcError as e:
            eip = self.uc.reg_read(UC_X86_REG_EIP)
            self.violations.append("%s: emulation stopped at 0x%08x: %s" % (label, eip, e))
            return None
        eip = self.uc.reg_read(UC_X86_REG_EIP)
        if eip != RETURN_ADDRESS:
            self.violations.append("%s: did not return (stopped at 0x%08x)" % (label, eip))
            return None
        self._check_convention(label, esp, canaries)
        return self.uc.reg_read(UC_X86_REG_EAX)

    def _check_convention(self, label, esp, canaries, where="call"):
        got = self.uc.reg_read(UC_X86_REG_ESP)
        if got != esp:
            self.violations.append("%s: stack pointer off by %+d bytes after the %s (the callee must "
                                   "remove its arguments)" % (label, got - esp, where))
        for name, reg in CALLEE_SAVED.items():
            if self.uc.reg_read(reg) != canaries[name]:
                self.violations.append("%s: %s not preserved across the %s" % (label, name, where))

    def export(self, ordinal):
        rva = self.exports.get(ordinal)
        return LOAD_BASE + rva if rva else 0

    def entry(self):
        return LOAD_BASE + self.pe.entry_rva if self.pe.entry_rva else 0

    def write_msg(self, hwnd, message, wparam, lparam=0, time=0):
        self.uc.mem_write(MSG_ADDRESS, struct.pack("<IIIIIiiI", hwnd, message, wparam, lparam, time, 0, 0, 0))

    def read_msg(self, address=MSG_ADDRESS):
        hwnd, message, wparam, lparam, time = struct.unpack("<IIIII", self.uc.mem_read(address, 20))
        return hwnd, message, wparam, lparam, time

    # -- the stubs ---------------------------------------------------------
    def _on_stub(self, uc, address, size, user):
        if address == CHAIN_RETURN:
            self._return_from_chain()
            return
        if address not in self.stubs:
            return  # RETURN_ADDRESS: emu_start stops here
        dll, name = self.stubs[address]
        handler = getattr(self, "_api_" + name, None)
        if handler is None:
            uc.emu_stop()
            raise Unanswered("%s!%s" % (dll, name))
        s = self.system
        s.counts[name] = s.counts.get(name, 0) + 1
        esp = uc.reg_read(UC_X86_REG_ESP)
        arity = handler.__code__.co_argcount - 1
        args = [self.read_u32(esp + 4 + 4 * i) for i in range(arity)]
        returning = self.read_u32(esp)
        result = handler(*args)
        if result is _CHAINED:
            return
        uc.reg_write(UC_X86_REG_EAX, result & 0xFFFFFFFF)
        uc.reg_write(UC_X86_REG_ESP, esp + 4 + 4 * arity)
        uc.reg_write(UC_X86_REG_EIP, returning)

    def _set_error(self, value):
        self.system.last_error[self.system.thread] = value

    # KERNEL32
    def _api_GetLastError(self):
        return self.system.last_error.get(self.system.thread, 0)

    def _api_SetLastError(self, value):
        self._set_error(value)
        return 0

    def _api_DisableThreadLibraryCalls(self, module):
        return 1

    def _api_GetCurrentThreadId(self):
        return self.system.thread

    def _api_GetCurrentProcessId(self):
        return self.system.pid

    def _api_TlsAlloc(self):
        slot = len(self.system.tls_slots) + 3
        self.system.tls_slots.add(slot)
        return slot

    def _api_TlsFree(self, slot):
        self.system.tls_slots.discard(slot)
        return 1

    def _api_TlsGetValue(self, slot):
        self._set_error(0)
        return self.system.tls.get((self.system.thread, slot), 0)

    def _api_TlsSetValue(self, slot, value):
        self.system.tls[(self.system.thread, slot)] = value
        return 1

    def _windows_directory(self, buffer, capacity, wide):
        n = self.write_text(buffer, self.system.windows_directory, capacity, wide)
        return n if n else len(self.system.windows_directory) + 1

    # LOCALAPPDATA, when the emulated process has a user data folder; a
    # process without one is told the variable is not set.
    def _api_GetEnvironmentVariableW(self, name, buffer, capacity):
        value = self.system.environment.get(self.read_cstring(name, True).upper())
        if value is None:
            self._set_error(203)  # ERROR_ENVVAR_NOT_FOUND
            return 0
        n = self.write_text(buffer, value, capacity, True)
        return n if n else len(value) + 1

    def _api_GetWindowsDirectoryA(self, buffer, capacity):
        return self._windows_directory(buffer, capacity, False)

    def _api_GetWindowsDirectoryW(self, buffer, capacity):
        return self._windows_directory(buffer, capacity, True)

    def _module_file_name(self, module, buffer, capacity, wide):
        text = self.system.executable if module == 0 else "C:\\WINDOWS\\KESTR32.DLL"
        cut = text[:max(capacity - 1, 0)]
        self.write_text(buffer, cut, capacity, wide)
        return len(cut)

    def _api_GetModuleFileNameA(self, module, buffer, capacity):
        return self._module_file_name(module, buffer, capacity, False)

    def _api_GetModuleFileNameW(self, module, buffer, capacity):
        return self._module_file_name(module, buffer, capacity, True)

    def _create_file(self, path, access, share, security, disposition, flags, template):
        data = self.system.files.get(path.upper())
        if data is None or disposition != 3:  # OPEN_EXISTING only
            self._set_error(ERROR_FILE_NOT_FOUND)
            return INVALID_HANDLE
        h = self.system.handle()
        self.system.open_files[h] = [data, 0]
        return h

    def _api_CreateFileA(self, path, access, share, security, disposition, flags, template):
        return self._create_file(self.read_cstring(path), access, share, security, disposition, flags, template)

    def _api_CreateFileW(self, path, access, share, security, disposition, flags, template):
        return self._create_file(self.read_cstring(path, True), access, share, security, disposition, flags,
                                 template)

    def _api_GetFileSizeEx(self, handle, out):
        entry = self.system.open_files.get(handle)
        if entry is None:
            return 0
        self.uc.mem_write(out, struct.pack("<Q", len(entry[0])))
        return 1

    def _api_GetFileSize(self, handle, high):
        entry = self.system.open_files.get(handle)
        if high:
            self.write_u32(high, 0)
        return len(entry[0]) if entry else INVALID_HANDLE

    def _api_SetFilePointer(self, handle, distance, high, method):
        entry = self.system.open_files.get(handle)
        if entry is None or method != 0:
            return INVALID_HANDLE
        entry[1] = distance
        return distance

    def _api_ReadFile(self, handle, buffer, count, read_out, overlapped):
        entry = self.system.open_files.get(handle)
        if entry is None:
            return 0
        data, position = entry
        chunk = data[position:position + count]
        self.uc.mem_write(buffer, chunk)
        entry[1] += len(chunk)
        if read_out:
            self.write_u32(read_out, len(chunk))
        return 1

    def _api_CloseHandle(self, handle):
        s = self.system
        if handle in s.open_files:
            del s.open_files[handle]
            return 1
        if handle in s.event_handles:
            s.release_mark(s.event_handles.pop(handle))
            return 1
        return 0

    def _create_event(self, name):
        s = self.system
        existed = name in s.events
        s.events[name] = s.events.get(name, 0) + 1
        h = s.handle()
        s.event_handles[h] = name
        self._set_error(ERROR_ALREADY_EXISTS if existed else 0)
        return h

    def _open_event(self, name):
        if name not in self.system.events:
            self._set_error(ERROR_FILE_NOT_FOUND)
            return 0
        return self._create_event(name)

    def _api_CreateEventA(self, security, manual, initial, name):
        return self._create_event(self.read_cstring(name))

    def _api_CreateEventW(self, security, manual, initial, name):
        return self._create_event(self.read_cstring(name, True))

    def _api_OpenEventA(self, access, inherit, name):
        return self._open_event(self.read_cstring(name))

    def _api_OpenEventW(self, access, inherit, name):
        return self._open_event(self.read_cstring(name, True))

    def _api_GetProcAddress(self, module, name):
        if module != LOAD_BASE or name >= 0x10000:
            return 0
        return self.export(name)

    def _api_MultiByteToWideChar(self, codepage, flags, source, length, out, capacity):
        data = self.uc.mem_read(source, length)
        if capacity < length:
            return 0
        for i, byte in enumerate(data):
            self.uc.mem_write(out + 2 * i, struct.pack("<H", ansi_to_wide(byte)))
        return length

    # USER32
    def _api_GetKeyboardState(self, out):
        self.uc.mem_write(out, bytes(0x80 if vk in self.system.held else 0 for vk in range(256)))
        return 1

    def _api_GetKeyState(self, vk):
        return 0xFF80 if vk in self.system.held else 0

    def _register(self, name):
        registered = self.system.registered
        return registered.setdefault(name, 0xC000 + len(registered))

    def _api_RegisterWindowMessageA(self, name):
        return self._register(self.read_cstring(name))

    def _api_RegisterWindowMessageW(self, name):
        return self._register(self.read_cstring(name, True))

    def _api_GetWindowThreadProcessId(self, hwnd, pid_out):
        owner = self.system.window_owner.get(hwnd)
        if owner is None:
            return 0
        if pid_out:
            self.write_u32(pid_out, owner)
        return 7

    def _api_SetWindowsHookExW(self, kind, procedure, module, thread):
        if self.system.refuse_hook:
            return 0
        h = self.system.handle()
        self.system.hooks[h] = (kind, procedure, module, thread)
        return h

    def _api_UnhookWindowsHookEx(self, handle):
        return 1 if self.system.hooks.pop(handle, None) else 0

    def _api_CallNextHookEx(self, hook, code, removal, record):
        hwnd, message, wparam, _, _ = self.read_msg(record)
        self.system.next_hook_calls.append((hook, code, removal, record, message, wparam))
        if self.chain and self._chain_frame is None:
            return self._enter_chain(code, removal, record)
        return self.system.next_hook_result

    # -- a second hook of the library behind the first ----------------------
    def _enter_chain(self, code, removal, record):
        """Calls the hook procedure again from inside CallNextHookEx, as the
        system does when two hooks of the library are chained."""
        uc = self.uc
        esp = uc.reg_read(UC_X86_REG_ESP)
        returning = self.read_u32(esp)
        after = esp + 4 + 16  # CallNextHookEx's four arguments removed
        canaries = {name: random.getrandbits(32) for name in CALLEE_SAVED}
        saved = {name: uc.reg_read(reg) for name, reg in CALLEE_SAVED.items()}
        self._chain_frame = (returning, after, saved, canaries)
        inner = after - 0x200
        uc.mem_write(inner, struct.pack("<IIII", CHAIN_RETURN, code, removal, record))
        uc.reg_write(UC_X86_REG_ESP, inner)
        for name, reg in CALLEE_SAVED.items():
            uc.reg_write(reg, canaries[name])
        procedure = self.export(1)
        uc.reg_write(UC_X86_REG_EIP, procedure)
        return _CHAINED

    def _return_from_chain(self):
        uc = self.uc
        returning, after, saved, canaries = self._chain_frame
        self._check_convention("chained hook call", after - 0x200 + 16, canaries, "chained call")
        for name, reg in CALLEE_SAVED.items():
            uc.reg_write(reg, saved[name])
        uc.reg_write(UC_X86_REG_ESP, after)
        uc.reg_write(UC_X86_REG_EIP, returning)
        self._chain_frame = None


_CHAINED = object()
