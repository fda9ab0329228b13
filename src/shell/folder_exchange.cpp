/*
 * Moves learner files through an ordinary folder on the desktop. Exports are written straight into
 * it, while an import lists the folder, queues what it finds in `pending_` and hands the queue
 * over at the next take. The folder is created on either path when it is needed.
 */
#include <utility>

#include "engine/storage.h"
#include "shell/file_exchange.h"

namespace shell {

namespace {

class FolderExchange : public FileExchange {
public:
    FolderExchange(engine::Storage& storage, std::string folder) : storage_(storage), folder_(std::move(folder)) {}

    std::string where() const override {
        return "Pasta · Folder: " + folder_;
    }

    bool offer(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) override {
        if (!storage_.makeDir(folder_, error)) return false;
        return storage_.replace(folder_ + "/" + name, bytes, true, error);
    }

    void askForFiles(uint64_t limit) override {
        std::string error;
        storage_.makeDir(folder_, error);  // an empty folder to put files in; a failure shows as no file
        for (const std::string& name : storage_.list(folder_, "*.dat")) {
            Incoming in;
            in.name = name;
            const std::string path = folder_ + "/" + name;
            if (storage_.entryKind(path) != engine::Storage::EntryKind::File) continue;
            std::vector<uint8_t> start;
            // Reading at most one byte beyond the limit bounds the memory used for a huge file. A
            // file over the limit is still queued, with its size but no bytes, so that the screen
            // can name it as refused.
            if (!storage_.readStart(path, size_t(limit) + 1, start, in.size, error)) continue;
            if (in.size <= limit) in.bytes = std::move(start);
            pending_.push_back(std::move(in));
        }
    }

    // Leaves the queue empty, so each queued file is handed over once.
    std::vector<Incoming> take() override { return std::exchange(pending_, {}); }

private:
    engine::Storage& storage_;
    std::string folder_;
    std::vector<Incoming> pending_;
};

}  // namespace

std::unique_ptr<FileExchange> makeFolderExchange(engine::Storage& storage, std::string folder) {
    return std::make_unique<FolderExchange>(storage, std::move(folder));
}

}  // namespace shell
