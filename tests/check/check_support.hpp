#pragma once
// What the checker's tests compare: each finding as "id path key: what" ("id path: what"
// without a key), "!" before the id for a warning.

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/finding.hpp"
#include "support/temp_folder.hpp"

namespace sw::check {
inline void PrintTo(const Finding& f, std::ostream* os) { *os << findingLine(f); }
}  // namespace sw::check

namespace sw::test {

inline std::string brief(const sw::check::Finding& f) {
    return std::string(f.warning() ? "!" : "") + f.id + " " + f.place.path + (f.place.key.empty() ? "" : " " + f.place.key) +
           ": " + f.what;
}

inline std::vector<std::string> briefs(const std::vector<sw::check::Finding>& findings) {
    std::vector<std::string> out;
    for (const auto& f : findings) out.push_back(brief(f));
    return out;
}

// A copy of the shipped resources in a temporary folder, to break: JSON and text files
// edited in place.
class AssetsCopy {
public:
    AssetsCopy() : folder_(std::make_unique<TempFolder>("stenwald-content")), dir(folder_->path() / "assets") {
        std::filesystem::copy(STENWALD_ASSETS_DIR, dir, std::filesystem::copy_options::recursive);
    }
    nlohmann::json read(const std::string& rel) const {
        std::ifstream in(dir / rel);
        return nlohmann::json::parse(in);
    }
    void write(const std::string& rel, const nlohmann::json& j) const { std::ofstream(dir / rel) << j.dump(1); }
    void edit(const std::string& rel, const std::function<void(nlohmann::json&)>& change) const {
        nlohmann::json j = read(rel);
        change(j);
        write(rel, j);
    }
    std::string text(const std::string& rel) const {
        std::ifstream in(dir / rel, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    void put(const std::string& rel, const std::string& content) const {
        std::ofstream(dir / rel, std::ios::binary) << content;
    }
    // Replaces the first `from` in a text file by `to`; false when it is not there.
    bool replace(const std::string& rel, const std::string& from, const std::string& to) const {
        std::string t = text(rel);
        const auto at = t.find(from);
        if (at == std::string::npos) return false;
        put(rel, t.replace(at, from.size(), to));
        return true;
    }

private:
    std::unique_ptr<TempFolder> folder_;

public:
    const std::filesystem::path dir;
};

}  // namespace sw::test
