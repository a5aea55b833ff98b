#pragma once
// What the fuzz targets share: one headless app per process, started on a resources folder
// whose files are links to the shipped assets except those a target replaces with its input,
// and visits of screens through the screen manager. Every target runs under libFuzzer
// (-fsanitize=fuzzer,address,undefined, build/fuzz) and, for the corpus replay test, under the
// replay main of replay_main.cpp in the ordinary sanitizer build.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/driver.hpp"

namespace fuzz {

// The app, started (on first use) with a resources folder in which each path of `replaced`
// (comma-separated, relative to assets/) is a file of its own that writeResource changes.
sw::Driver& app(const std::string& replaced = "");
void writeResource(const std::string& path, const std::string& text);
// Goes to screen with params (JSON text), lets it settle, and goes back to the menu.
void visit(const std::string& screen, const std::string& params, const std::string& language = "pl");
std::string text(const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
