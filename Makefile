# The two commands of the README: `make run` and `make test`. Every target
# first installs whatever Debian packages are missing (quietly when none are).
SHELL := /bin/bash
CMAKE ?= cmake

.PHONY: all deps native win64 win32 installer test test-native test-e2e run bench fuzz clean

all: native win64

deps:
	@bash scripts/install-deps.sh

native: deps
	@$(CMAKE) --preset native >/dev/null
	@$(CMAKE) --build --preset native

win64: deps
	@$(CMAKE) --preset win64 >/dev/null
	@$(CMAKE) --build --preset win64

# KESTR32.DLL and its host alone (the win64 build builds them too).
win32: deps
	@$(CMAKE) --preset win32 >/dev/null
	@$(CMAKE) --build --preset win32

# KestrovaSetup.exe (build/win64/installer/), built with NSIS beside the
# Windows binaries; the win64 build makes it too, and the Wine suite tests it.
installer: win64
	@$(CMAKE) --build --preset win64 --target installer

# Native unit and behaviour tests, then the Windows build's end-to-end suite
# under Wine on a virtual display of its own.
test: native win64 installer
	@ctest --preset native
	@ctest --preset win64

test-native: native
	@ctest --preset native

test-e2e: win64 installer
	@ctest --preset win64

# Builds, provisions a Wine prefix with an installed copy and starts it.
run: native win64
	@bash scripts/run.sh

bench: native win64
	@bash scripts/bench.sh

fuzz: deps
	@$(CMAKE) --preset fuzz >/dev/null
	@$(CMAKE) --build --preset fuzz
	@bash scripts/fuzz.sh

clean:
	rm -rf build
