# The short way to the builds that CMakePresets.json describes. Each lands in build/PRESET.
SHELL = bash
.SHELLFLAGS = -o pipefail -c

TESTED = linux linux-i386 windows checked
SOURCES = $(shell find driver editor executor frontend platform runtime stdlib tests tools \
                       -name '*.cpp' -o -name '*.h' -o -name '*.c')

.PHONY: all all-platforms run test bench format clean
.NOTPARALLEL:

configure = test -e build/$(1)/build.ninja || cmake --preset $(1)

all:
	@tools/install-packages native
	@$(call configure,linux)
	@cmake --build build/linux --target qxu

all-platforms: all
	@tools/install-packages cross
	@$(call configure,linux-i386)
	@cmake --build build/linux-i386 --target qxu
	@$(call configure,windows)
	@cmake --build build/windows --target qxw

# The tour goes through a pipe, so that it is plain text and asks for no key, whatever the terminal's size.
run: all
ifdef FILE
	@QLDIR="$${QLDIR:-$(CURDIR)}" build/linux/qxu "$(FILE)"
else
	@build/linux/qxu examples/tour.qx 2>&1 | cat
endif

test:
	@tools/install-packages native cross tests
	@clang-format --dry-run --Werror $(SOURCES)
	@set -e; for preset in $(TESTED); do \
	    cmake --preset $$preset -DQELM_TESTS=ON; \
	    cmake --build build/$$preset; \
	    ctest --test-dir build/$$preset --parallel 4 --output-on-failure --no-tests=error; \
	done

bench: all
	@tools/install-packages bench
	@bench/run build/linux/qxu

format:
	clang-format -i $(SOURCES)

clean:
	rm -rf build
