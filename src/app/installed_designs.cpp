#include "app/installed_designs.h"

#include <filesystem>
#include <system_error>

namespace app {

std::string installedDesignsDir(const std::string& programPath) {
    if (programPath.empty()) return "";
    std::filesystem::path bin = std::filesystem::path(programPath).parent_path();
    if (bin.filename() != "bin") return "";
    std::filesystem::path designs = bin.parent_path() / "share" / "marvindo2" / "designs";
    std::error_code ec;
    return std::filesystem::is_directory(designs, ec) ? designs.string() : "";
}

std::string runningProgramPath() {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? "" : self.string();
}

}  // namespace app
