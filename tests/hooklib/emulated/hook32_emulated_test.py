#!/usr/bin/python3
"""KESTR32.DLL's machine code run in a CPU emulator: the library's whole life
in a process (attach, install refused and accepted, the program and the shell
left alone, detach removing the hook and the mark, peeked key-downs, the
layout-changed message, messages of other processes' windows passed on) and
the same key cases as the native filter's tests, message for message, each
case in a fresh process, once through one hook and once through two chained
hooks. Every call is checked for the __stdcall convention.

  hook32_emulated_test.py --dll KESTR32.DLL --cases hook_filter_cases
        [--expect-failure REGEX] [--cost]

With --expect-failure the run passes only when some check failed with a text
matching REGEX: a deliberately broken build must be refused."""

import argparse
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from emulated_process import (LOAD_BASE, MSG_ADDRESS, OTHER_WINDOW, OWN_WINDOW, EmulatedProcess,  # noqa: E402
                              System, Unanswered, ansi_to_wide)

INSTALL_OFFSET, INSTALL_GUARD = 0x5A, 0x4B355271   # shared/install_guard.h
MARK = "Kestrova.KeyHook.Installed"                # hooklib/win32/kestr_win.h
LAYOUT_CHANGED = "Kestrova.DefaultLayoutChanged"   # shared/layout_changed_message.h
LAYOUT_PATH = "C:\\WINDOWS\\RVX.KBL"
WH_GETMESSAGE, KEYDOWN, KEYUP, CHAR, SYSKEYDOWN = 3, 256, 257, 258, 260
ATTACH, DETACH = 1, 0


class Checks:
    """Collects failed checks; prints each kind at most a few times."""

    def __init__(self):
        self.failures, self.count, self.shown = [], 0, {}

    def check(self, what, ok, detail=""):
        self.count += 1
        if ok:
            return True
        text = what + (": " + detail if detail else "")
        self.failures.append(text)
        if self.shown.get(what, 0) < 3:
            print("FAILED: " + text)
        self.shown[what] = self.shown.get(what, 0) + 1
        return False

    def convention(self, process, label):
        for v in process.violations:
            self.check("calling convention", False, "%s (%s)" % (v, label))
        process.violations.clear()


def layout(hex_text):
    return bytes.fromhex(hex_text)


class Library:
    """The DLL file and what every test process of it starts from."""

    def __init__(self, path, checks):
        with open(path, "rb") as f:
            self.bytes = f.read()
        self.checks = checks

    def process(self, layout_bytes=None, executable=None, chain=False, program_running=True, count=False):
        """A new process with the library attached, the program's mark held
        by the program (another process) when it runs."""
        system = System()
        if program_running:
            system.hold_mark()
        if layout_bytes is not None:
            system.files[LAYOUT_PATH] = layout_bytes
        if executable:
            system.executable = executable
        p = EmulatedProcess(self.bytes, system, chain, count)
        if p.entry():
            self.checks.check("attach reports success", p.call(p.entry(), LOAD_BASE, ATTACH, 0, label="attach") == 1)
        self.checks.convention(p, "attach")
        return p

    def installed(self, layout_bytes=None, executable=None):
        """The host's process: attached and installed through ordinal 2."""
        p = self.process(layout_bytes, executable, program_running=False)
        p.call(p.export(2), LOAD_BASE, LOAD_BASE + INSTALL_OFFSET, INSTALL_GUARD, label="install")
        self.checks.convention(p, "install")
        return p


def hook_call(p, checks, hwnd, message, code, removed=True, time_stamp=0, label=""):
    """One call of the hook procedure (export 1, as the system calls it);
    returns the message number and code the next hook was handed."""
    s = p.system
    p.write_msg(hwnd, message, code, 0x00140001, time_stamp)
    before = len(s.next_hook_calls)
    result = p.call(p.export(1), 0, 1 if removed else 0, MSG_ADDRESS, label=label)
    checks.convention(p, label)
    calls = s.next_hook_calls[before:]
    _, got_message, got_code, lparam, got_time = p.read_msg()
    if checks.check("the message is handed on", len(calls) >= 1, label):
        hook, ncode, removal, record, m, w = calls[0]
        checks.check("handed on with the same arguments", (ncode, removal, record) ==
                     (0, 1 if removed else 0, MSG_ADDRESS), label)
        checks.check("handed on as it reaches the application", (m, w) == (got_message, got_code), label)
        checks.check("returns the next hook's result", result == s.next_hook_result, label)
    checks.check("other fields untouched", (lparam, got_time) == (0x00140001, time_stamp), label)
    return got_message, got_code


def expected_code(step, changed, ansi_ready):
    """The code the application reads: a character the filter wrote goes
    through the ANSI code page (the hook is installed in its Unicode form)."""
    code = step["expectCode"]
    if changed and step["expectMessage"] == CHAR and code < 256 and ansi_ready:
        return ansi_to_wide(code)
    return code


def run_case(lib, checks, case, chain):
    p = lib.process(layout(case["layout"]), chain=chain)
    how = " (two chained hooks)" if chain else ""
    for i, step in enumerate(case["steps"], 1):
        p.system.held = set(step["held"])
        p.system.thread = step["thread"]
        label = "%s%s, step %d" % (case["label"], how, i)
        hwnd = OWN_WINDOW if step["hasWindow"] else 0
        got = hook_call(p, checks, hwnd, step["message"], step["code"], step["removed"], step["time"], label)
        changed = (step["expectMessage"], step["expectCode"]) != (step["message"], step["code"])
        ansi_ready = p.system.counts.get("GetModuleFileNameA", 0) + p.system.counts.get("GetModuleFileNameW", 0) > 0
        want = (step["expectMessage"], expected_code(step, changed, ansi_ready))
        checks.check("key case", got == want, "%s: got %s, want %s" % (label, got, want))


def check_attach_and_install(lib, checks):
    p = lib.process(program_running=False)
    checks.check("the library has an entry point (attach and detach run)", p.entry() != 0)
    checks.check("exports are ordinals 1 and 2 without names",
                 sorted(p.exports) == [1, 2] and not p.export_names, "%s %s" % (p.exports, p.export_names))
    checks.check("loaded away from its preferred base, relocated", p.relocations > 0)
    refused = [("null module", 0, INSTALL_OFFSET, INSTALL_GUARD),
               ("second argument not module + offset", LOAD_BASE, LOAD_BASE + INSTALL_OFFSET + 1, INSTALL_GUARD),
               ("wrong guard", LOAD_BASE, LOAD_BASE + INSTALL_OFFSET, INSTALL_GUARD ^ 1)]
    for label, module, second, guard in refused:
        r = p.call(p.export(2), module, second, guard, label="install, " + label)
        checks.check("install refused", r is not None and r & 0xFFFF == 0, label)
        checks.check("a refused install hooks nothing and makes no mark",
                     not p.system.hooks and MARK not in p.system.events, label)
    for n in (1, 2):
        r = p.call(p.export(2), LOAD_BASE, LOAD_BASE + INSTALL_OFFSET, INSTALL_GUARD, label="install %d" % n)
        checks.check("install accepted", r is not None and r & 0xFFFF == 1, "call %d" % n)
        hooks = list(p.system.hooks.values())
        checks.check("exactly one hook installed", len(hooks) == 1, "after call %d: %s" % (n, hooks))
        checks.check("the hook is a message-retrieval hook of export 1 for every thread",
                     hooks[:1] == [(WH_GETMESSAGE, p.export(1), LOAD_BASE, 0)], str(hooks))
        checks.check("the installing program's mark is held", MARK in p.system.events)
    checks.convention(p, "install")
    hooked = list(p.system.hooks)
    if p.entry():
        p.call(p.entry(), LOAD_BASE, DETACH, 0, label="detach")
        checks.convention(p, "detach")
    checks.check("detach removes the hook", not p.system.hooks, "still installed: %s" % hooked)
    checks.check("detach closes the mark", MARK not in p.system.events)
    checks.check("detach gives the thread slot back", not p.system.tls_slots)


def check_program_and_shell(lib, checks, table_layout):
    for label, path in (("the program", "C:\\Program Files\\Kestrova\\kestrova.exe"),
                        ("the shell", "C:\\WINDOWS\\explorer.exe"),
                        ("a word processor", "C:\\Program Files\\Writer\\WRITER.EXE")):
        p = lib.process(table_layout, executable=path)
        hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label=label)
        got = hook_call(p, checks, OWN_WINDOW, CHAR, ord("k"), label=label)
        p.system.held = {18}
        alt = hook_call(p, checks, OWN_WINDOW, SYSKEYDOWN, ord("1"), label=label)
        translated = label == "a word processor"
        checks.check("the program and the shell are never translated",
                     (got == (CHAR, 170) and alt == (CHAR, 190)) if translated else
                     (got == (CHAR, ord("k")) and alt == (SYSKEYDOWN, ord("1"))), "%s: %s %s" % (label, got, alt))


def check_peeked_key_down(lib, checks, table_layout):
    p = lib.process(table_layout)
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), removed=False, label="peeked key-down")
    checks.check("a peeked key-down reads no layout", p.system.counts.get("CreateFileA", 0) +
                 p.system.counts.get("CreateFileW", 0) == 0)
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label="removed key-down")
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label="removed key-down")
    opens = p.system.counts.get("CreateFileA", 0) + p.system.counts.get("CreateFileW", 0)
    checks.check("the first removed key-down reads the layout, once", opens == 1, "%d reads" % opens)


def check_layout_changed(lib, checks, table_layout):
    p = lib.process(table_layout)
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label="layout change")
    checks.check("before the change k gives 170",
                 hook_call(p, checks, OWN_WINDOW, CHAR, ord("k"), label="layout change") == (CHAR, 170))
    new = bytearray(table_layout)
    new[273 + 10] = 181  # Normal table, k (the entry of 'a' is at 273)
    p.system.files[LAYOUT_PATH] = bytes(new)
    number = p.system.registered.get(LAYOUT_CHANGED)
    checks.check("the layout-changed message is registered at the load", number is not None)
    got = hook_call(p, checks, OWN_WINDOW, number or 0xC000, 0, label="layout-changed message")
    checks.check("the layout-changed message passes unchanged", got == (number or 0xC000, 0))
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label="after the change")
    checks.check("after it the next key-down reads the new layout",
                 hook_call(p, checks, OWN_WINDOW, CHAR, ord("k"), label="after the change") ==
                 (CHAR, ansi_to_wide(181)))


def check_other_process_windows(lib, checks, table_layout):
    """The host's process: the system calls its hook for other processes'
    messages (64-bit programs, under WoW64); those pass untouched."""
    p = lib.installed(table_layout, executable="C:\\Program Files\\Kestrova\\KESTRHOST32.EXE")
    p.system.hold_mark()
    for message, code in ((KEYDOWN, ord("K")), (CHAR, ord("k")), (KEYDOWN, ord("Q")), (KEYUP, ord("Q"))):
        got = hook_call(p, checks, OTHER_WINDOW, message, code, label="another process's window")
        checks.check("another process's message passes untouched", got == (message, code), str(got))
    checks.check("another process's key-down reads no layout",
                 p.system.counts.get("CreateFileA", 0) + p.system.counts.get("CreateFileW", 0) == 0)
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label="own window")
    checks.check("the installing process's own window is translated",
                 hook_call(p, checks, OWN_WINDOW, CHAR, ord("k"), label="own window") == (CHAR, 170))
    q = lib.process(table_layout)
    for message, code in ((KEYDOWN, ord("K")), (CHAR, ord("k")), (15, 0)):
        hook_call(q, checks, OWN_WINDOW, message, code, label="a process that did not install")
    checks.check("a process that did not install never asks whose window it is",
                 q.system.counts.get("GetWindowThreadProcessId", 0) == 0)


def check_program_gone(lib, checks, table_layout):
    p = lib.process(table_layout)
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), label="program running")
    p.system.release_mark()
    # A look-up of the mark stands for 250 ms of message time: a second later.
    hook_call(p, checks, OWN_WINDOW, KEYDOWN, ord("K"), time_stamp=1000, label="program gone")
    checks.check("with the program gone keys pass",
                 hook_call(p, checks, OWN_WINDOW, CHAR, ord("k"), time_stamp=1000, label="program gone") ==
                 (CHAR, ord("k")))


def measure_cost(lib, table_layout):
    """Instructions of the library and emulated time per hook call."""
    p = lib.process(table_layout, count=True)
    hook_call(p, Checks(), OWN_WINDOW, KEYDOWN, ord("J"), label="load")
    rows = []
    for label, message, code in (("non-keyboard message", 15, 0), ("key-down", KEYDOWN, ord("K")),
                                 ("character message", CHAR, ord("k"))):
        hook_call(p, Checks(), OWN_WINDOW, message, code, label=label)
        rows.append((label, p.instructions))
    q = lib.process(table_layout)
    hook_call(q, Checks(), OWN_WINDOW, KEYDOWN, ord("J"), label="load")
    rounds = 500
    start = time.perf_counter()
    for _ in range(rounds):
        hook_call(q, Checks(), OWN_WINDOW, KEYDOWN, ord("K"), label="timed")
        hook_call(q, Checks(), OWN_WINDOW, CHAR, ord("k"), label="timed")
    per_call = (time.perf_counter() - start) / (2 * rounds)
    for label, count in rows:
        print("cost: %-22s %4d instructions of the library per hook call" % (label, count))
    print("cost: %.3f ms of emulation per hook call (key-down and character, %d pairs)" % (per_call * 1e3, rounds))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dll", required=True)
    parser.add_argument("--cases", required=True, help="the native hook_filter_cases program")
    parser.add_argument("--expect-failure")
    parser.add_argument("--cost", action="store_true")
    args = parser.parse_args()
    if not os.path.exists(args.dll):
        print("%s is not built (the win32 preset builds it; make test does)" % args.dll)
        return 77
    cases = json.loads(subprocess.run([args.cases], check=True, capture_output=True, text=True).stdout)
    table_layout = layout(cases[0]["layout"])
    lib = Library(args.dll, Checks())
    checks = lib.checks
    try:
        for step in (check_attach_and_install, check_program_and_shell, check_peeked_key_down,
                     check_layout_changed, check_other_process_windows, check_program_gone):
            step(lib, checks, table_layout) if step is not check_attach_and_install else step(lib, checks)
        for case in cases:
            for chain in (False, True):
                run_case(lib, checks, case, chain)
        if args.cost:
            measure_cost(lib, table_layout)
    except Unanswered as e:
        checks.check("every import answered", False, str(e))
    steps = sum(len(c["steps"]) for c in cases)
    print("%d checks, %d failed; %d key cases (%d messages, each through one and two hooks)" %
          (checks.count, len(checks.failures), len(cases), steps))
    if args.expect_failure:
        hit = [f for f in checks.failures if re.search(args.expect_failure, f)]
        print(("refused as expected: " + hit[0]) if hit else
              "NOT REFUSED: no failure matches %r" % args.expect_failure)
        return 0 if hit else 1
    return 1 if checks.failures else 0


if __name__ == "__main__":
    sys.exit(main())
