#pragma once
#include <string>

namespace app {

// The designs of an installed program: a program at PREFIX/bin/NAME reads them from
// PREFIX/share/marvindo2/designs when that folder exists. Empty otherwise (a build-tree
// program keeps the designs folder it was built with).
std::string installedDesignsDir(const std::string& programPath);
// The voice pack of an installed program: PREFIX/share/marvindo2/voice when it holds a
// manifest; empty otherwise (a build-tree program plays the pack its build made).
std::string installedVoicePackDir(const std::string& programPath);

// The path of the running program (/proc/self/exe), empty when it cannot be read.
std::string runningProgramPath();

}  // namespace app
