#pragma once
// The content checker: reads the shipped resources the way the app does and lists every
// fault it finds (missing or unreadable pictures, JSON that does not parse or lacks a member,
// tour points off their map, English variants that differ, broken links of the HTML pages).

#include <string>
#include <vector>

namespace sw::check {

struct Fault {
    std::string path;  // resource path the fault is about, relative to the checked folder
    std::string what;
    bool operator==(const Fault&) const = default;
};

// All faults of the resource folder dir, in a stable order.
std::vector<Fault> checkContent(const std::string& dir);

// The faults of one gallery list (key names the list in messages): an odd number of photos,
// a photo or a thumbnail that is missing or not a picture, a thumbnail that is not small
// (over 400 pixels on its longer side, or not smaller than its photo).
std::vector<Fault> checkGallery(const std::string& dir, const std::string& key,
                                const std::vector<std::string>& photos);

// "FAULT: <path>: <what>"
std::string faultLine(const Fault& fault);

}  // namespace sw::check
