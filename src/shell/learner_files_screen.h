#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"

namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace shell {

class FileExchange;

// The learner-files screen, reached from the settings: a row per learner file on the
// device with its export button, and an import that says what came in or why a file
// was refused. The files move through the platform's FileExchange.
class LearnerFiles : public engine::Component {
public:
    LearnerFiles(record::DataModel& learner, FileExchange* exchange) : learner_(learner), exchange_(exchange) {}
    void opened() override;
    void update(float dt) override;

    void Exportar(int row);
    void Importar();
    void Voltar();

    // A learner file larger than this is refused without being read.
    static constexpr uint64_t kMaxImportBytes = 2 * 1024 * 1024;

    // The learner id a file name stands for when the chooser can list it: the learner
    // file prefix, a non-empty id part and ".dat", in the form the game itself writes.
    static std::optional<std::string> listableId(const std::string& fileName, const std::string& prefix);

    // Why an import of `name` (with `size` bytes, `bytes` read when not too large) is
    // refused, as the screen says it; none, and the learner's `id`, when it may be written.
    std::optional<std::string> refusal(const std::string& name, uint64_t size, const std::vector<uint8_t>& bytes,
                                       std::string& id) const;

    engine::Node* linhas = nullptr;        // the rows' parent, arranged by its layout
    engine::Node* Modelo_linha = nullptr;  // a row: child "nome" and button "btnExportar"
    engine::Node* vazio = nullptr;         // shown when the device has no learner file
    engine::Node* onde = nullptr;          // where files go and come from
    engine::Node* mensagem = nullptr;      // what the last export or import did
    engine::Node* loading = nullptr;
    record::FunctionsClass* Functions = nullptr;

private:
    void fillRows();
    void say(const std::string& text);

    record::DataModel& learner_;
    FileExchange* exchange_;
    std::vector<std::string> files_;  // the listed file names, by row
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for results after the screen has gone
};

// Registers LearnerFiles; `exchange` gives the platform's exchange when a screen opens
// (none: the buttons say that files cannot move here).
void registerLearnerFilesComponent(engine::ComponentRegistry& registry, record::DataModel& learner,
                                   std::function<FileExchange*()> exchange);

}  // namespace shell
