#pragma once
#include <memory>

#include "shell/file_exchange.h"

namespace web {

// The browser's learner-file exchange: an export becomes a download, an import comes
// from the browser's file picker (front.js keeps the chosen files until they are taken).
std::unique_ptr<shell::FileExchange> makeBrowserFileExchange();

}  // namespace web
