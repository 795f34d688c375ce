# Thin wrapper over CMake; see README.md.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all deps configure build play test clean format gallery bench fuzz install uninstall

all: build

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/mirewade

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)

# Formats the C++ sources with the repository's .clang-format.
format:
	@find src tests tools -name '*.cpp' -o -name '*.h' | xargs clang-format -i

# Contact sheet of every generated picture, labelled with its number.
gallery: build
	./$(BUILD)/assetgen --gallery docs/gallery.png
	./$(BUILD)/assetgen --gallery docs/showcase.png 157,109,237,198,187,161
