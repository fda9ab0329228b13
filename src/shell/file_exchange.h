#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Storage;
}

namespace shell {

// How learner files leave the device and come onto it: the browser hands an exported
// file to its downloads and asks its file picker for one to import; the desktop copies
// them to and from a folder. The learner-files screen shows `where()` beside its buttons.
class FileExchange {
public:
    // A file the user chose to import. `bytes` stays empty when `size` is over the limit
    // askForFiles was given: such a file is refused without being read.
    struct Incoming {
        std::string name;
        uint64_t size = 0;
        std::vector<uint8_t> bytes;
    };

    virtual ~FileExchange() = default;
    // Where exports go and imports come from, in both languages.
    virtual std::string where() const = 0;
    // Gives one learner file to the user; false and the reason when it could not. Called
    // on the file worker when the program has one (the desktop's copy is flushed).
    virtual bool offer(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) = 0;
    // Starts choosing files to import; they arrive through take(), at once or later.
    virtual void askForFiles(uint64_t limit) = 0;
    // The files chosen since the last call.
    virtual std::vector<Incoming> take() = 0;
};

// The desktop's exchange: exports are copied into `folder`, and an import takes every
// .dat file a user put there.
std::unique_ptr<FileExchange> makeFolderExchange(engine::Storage& storage, std::string folder);

}  // namespace shell
