#include "shell/learner_files_screen.h"

#include <algorithm>

#include "activity/loading.h"
#include "engine/engine.h"
#include "record/data_model.h"
#include "record/functions_class.h"
#include "record/learner_file.h"
#include "shell/file_exchange.h"

namespace shell {

using activity::openBehindLoading;

namespace {

bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

const char* const kNoExchange = "Aqui os arquivos não podem sair nem entrar · Files cannot move here";

}  // namespace

std::optional<std::string> LearnerFiles::listableId(const std::string& fileName, const std::string& prefix) {
    if (prefix.empty() || fileName.rfind(prefix, 0) != 0 || !endsWith(fileName, ".dat")) return std::nullopt;
    if (fileName.find('/') != std::string::npos || fileName.find('\\') != std::string::npos) return std::nullopt;
    const std::string part = fileName.substr(prefix.size(), fileName.size() - prefix.size() - 4);
    if (part.empty()) return std::nullopt;
    std::string id = record::idFromFileNamePart(part);
    // Only a name the game itself would write for that id: the file then is the learner's
    // own, and the chooser finds it under the same id.
    if (id.empty() || record::fileNamePart(id) != part) return std::nullopt;
    return id;
}

void LearnerFiles::opened() {
    if (onde) onde->setText(exchange_ ? exchange_->where() : kNoExchange);
    if (Modelo_linha) Modelo_linha->setActive(false);
    fillRows();
}

void LearnerFiles::say(const std::string& text) {
    log("<tessel>learner files: " + text);
    if (mensagem) mensagem->setText(text);
}

void LearnerFiles::fillRows() {
    files_.clear();
    if (!linhas || !Modelo_linha) {
        log("<tessel>the learner-files screen has no rows ('linhas') or no row model ('Modelo_linha')");
        return;
    }
    engine::Storage& storage = engine().storage();
    const std::string prefix = learner_.projectName.value_or("");
    for (const std::string& name : storage.list(storage.dataDir(), "*.dat")) {
        std::optional<std::string> id = listableId(name, prefix);
        if (!id) continue;
        // Rows made for an earlier listing are used again; those left over are hidden.
        const int k = int(files_.size());
        engine::Node* row = k < linhas->childCount() ? linhas->child(k) : linhas->addChild(Modelo_linha->clone());
        row->setActive(true);
        row->setName("linha" + std::to_string(files_.size()));
        if (engine::Node* label = row->find("nome")) label->setText(*id);
        if (engine::Node* button = row->find("btnExportar"))
            button->bind(engine::Event::Tap, this, "Exportar", int(files_.size()));
        files_.push_back(name);
    }
    for (int k = int(files_.size()); k < linhas->childCount(); ++k) linhas->child(k)->setActive(false);
    // The scrolling content is as tall as its rows (at least the visible list).
    if (engine::Node* content = linhas->parent(); content && content->parent() && linhas->layout) {
        const engine::Layout& column = *linhas->layout;
        const float rows = float(files_.size());
        const float needed = column.padding * 2 + rows * Modelo_linha->size().y + std::max(0.0f, rows - 1) * column.spacing.y;
        content->setSize({content->size().x, std::max(needed, content->parent()->size().y)});
        content->position = {0, 0};
    }
    if (vazio) vazio->setActive(files_.empty());
}

void LearnerFiles::Exportar(int row) {
    if (row < 0 || row >= int(files_.size())) {
        log("<tessel>learner files: no learner file in row " + std::to_string(row));
        return;
    }
    if (!exchange_) return say(kNoExchange);
    const std::string& name = files_[size_t(row)];
    engine::Storage& storage = engine().storage();
    std::vector<uint8_t> bytes;
    std::string error;
    if (!storage.read(storage.dataDir() + "/" + name, bytes, error) || !exchange_->offer(name, bytes, error))
        return say("Não foi possível exportar · Could not export " + name + ": " + error);
    say("Exportado · Exported: " + name);
}

void LearnerFiles::Importar() {
    if (!exchange_) return say(kNoExchange);
    say("Escolha um arquivo de jogador · Choose a learner file");
    exchange_->askForFiles(kMaxImportBytes);
}

std::string LearnerFiles::importOne(const std::string& name, uint64_t size, const std::vector<uint8_t>& bytes,
                                    bool& accepted) {
    accepted = false;
    const std::string refused = "Recusado · Refused: " + name + " — ";
    if (size > kMaxImportBytes)
        return refused + "grande demais · too large (" + std::to_string(size / 1024) + " KB; até · up to " +
               std::to_string(kMaxImportBytes / 1024) + " KB)";
    std::optional<std::string> id = listableId(name, learner_.projectName.value_or(""));
    if (!id)
        return refused + "a lista não mostra esse nome · the chooser cannot list this name (" +
               learner_.projectName.value_or("") + "NOME.dat)";
    record::DataModel scratch;
    if (auto problem = record::decodeLearnerFile(bytes, scratch))
        return refused + "não é um arquivo de jogador · not a learner file (" + *problem + ")";
    engine::Storage& storage = engine().storage();
    const std::string path = Functions ? Functions->filePath(*id) : storage.dataDir() + "/" + name;
    const bool replaced = storage.exists(path);
    std::string error;
    if (!storage.replace(path, bytes, true, error))
        return "Não foi possível importar · Could not import " + name + ": " + error;
    accepted = true;
    return "Importado · Imported: " + *id + (replaced ? " (substituiu o anterior · replaced the one here)" : "");
}

void LearnerFiles::update(float) {
    if (engine().input().backKeyDown()) return Voltar();
    if (!exchange_) return;
    std::vector<FileExchange::Incoming> chosen = exchange_->take();
    if (chosen.empty()) return;
    std::string text;
    bool any = false;
    for (const FileExchange::Incoming& in : chosen) {
        bool accepted = false;
        if (!text.empty()) text += "\n";
        text += importOne(in.name, in.size, in.bytes, accepted);
        any = any || accepted;
    }
    say(text);
    if (any) fillRows();
}

void LearnerFiles::Voltar() { openBehindLoading(*this, loading, "settings"); }

void registerLearnerFilesComponent(engine::ComponentRegistry& registry, record::DataModel& learner,
                                   std::function<FileExchange*()> exchange) {
    registry.define<LearnerFiles>("LearnerFiles", [&learner, exchange] {
                return std::make_unique<LearnerFiles>(learner, exchange ? exchange() : nullptr);
            })
        .op("Exportar", &LearnerFiles::Exportar)
        .op("Importar", &LearnerFiles::Importar)
        .op("Voltar", &LearnerFiles::Voltar)
        .ref("Functions", "FunctionsClass", &LearnerFiles::Functions)
        .object("linhas", &LearnerFiles::linhas)
        .object("Modelo_linha", &LearnerFiles::Modelo_linha)
        .object("vazio", &LearnerFiles::vazio, false)
        .object("onde", &LearnerFiles::onde, false)
        .object("mensagem", &LearnerFiles::mensagem, false)
        .object("loading", &LearnerFiles::loading, false);
}

}  // namespace shell
