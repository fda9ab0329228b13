/*
 * Finds the data folders of an installed program from the program's own path and returns them only
 * when they exist on disk. Each failure gives an empty string, which leaves the fallback to the
 * caller.
 */
#include "app/installed_designs.h"

#include <filesystem>
#include <system_error>

namespace app {

namespace {
// PREFIX/share/marvindo2 of a program at PREFIX/bin/NAME; empty for any other place.
std::filesystem::path sharedFolder(const std::string& programPath) {
    if (programPath.empty()) return {};
    std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
    // For `/usr/bin/marvindo2` the parent ends in `bin`, which leads to `/usr/share/marvindo2`; a
    // program in `/work/build` stops here.
    if (bin.filename() != "bin") return {};
    return bin.parent_path() / "share" / "marvindo2";
}
}  // namespace

std::string installedDesignsDir(const std::string& programPath) {
    std::filesystem::path shared = sharedFolder(programPath);
    if (shared.empty()) return "";
    // With an error code the test does not throw on a file system error but counts as false.
    std::error_code ec;
    return std::filesystem::is_directory(shared / "designs", ec) ? (shared / "designs").string() : "";
}

std::string installedVoicePackDir(const std::string& programPath) {
    std::filesystem::path shared = sharedFolder(programPath);
    if (shared.empty()) return "";
    std::error_code ec;
    return std::filesystem::is_regular_file(shared / "voice" / "manifest.json", ec) ? (shared / "voice").string() : "";
}

std::string runningProgramPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : self.string();
}

}  // namespace app
