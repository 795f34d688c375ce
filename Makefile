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

# Installs the game, its data and the desktop files under PREFIX.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# Removes every file the last install wrote (CMake's install manifest).
uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "uninstall: nothing installed from $(BUILD)"; exit 1; }
	@xargs -d '\n' rm -fv < $(BUILD)/install_manifest.txt
	@xargs -d '\n' -n1 dirname < $(BUILD)/install_manifest.txt | grep '/share/mirewade' | sort -ur \
		| xargs -r -d '\n' rmdir --ignore-fail-on-non-empty
	@rm -f $(BUILD)/install_manifest.txt
