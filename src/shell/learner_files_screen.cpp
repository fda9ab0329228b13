/*
 * Lists the learner files on the device, exports one by its row, and imports files the user chose.
 * Importar only asks the exchange for files; update polls for them in each frame, checks each with
 * refusal, and queues a write for those accepted. Both directions run on the file worker and
 * report through say when finished, which may be after the screen has gone, so their callbacks
 * look at `alive_` before touching the component. The rows and `files_` are filled together, and a
 * row's number is its index in `files_`.
 */
#include "shell/learner_files_screen.h"

#include <algorithm>
#include <memory>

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

// The prefix and the four characters of ".dat" are cut off and the rest is decoded to an id. With
// prefix "ab", "abX.dat" leaves the part "X", and "ab.dat" leaves nothing and is turned down. An
// empty prefix turns down every name, so without a project name the screen lists no files and
// accepts no import.
std::optional<std::string> LearnerFiles::listableId(const std::string& fileName, const std::string& prefix) {
    if (prefix.empty() || fileName.rfind(prefix, 0) != 0 || !endsWith(fileName, ".dat")) return std::nullopt;
    // An imported name may become part of a path, so it must not hold a separator of either kind.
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
    // The model serves only to be cloned, so it is hidden; each clone is made active in fillRows.
    if (Modelo_linha) Modelo_linha->setActive(false);
    fillRows();
}

void LearnerFiles::say(const std::string& text) {
    log("<tessel>learner files: " + text);
    if (mensagem) mensagem->setText(text);
}

// Safe to call again after an import: it rebuilds `files_` from the folder and fits the existing
// rows to it.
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
        // The bound number is the index this file gets in `files_`, so the push_back has to come
        // after it and no file may be skipped in between.
        if (engine::Node* button = row->find("btnExportar"))
            button->bind(engine::Event::Tap, this, "Exportar", int(files_.size()));
        files_.push_back(name);
    }
    for (int k = int(files_.size()); k < linhas->childCount(); ++k) linhas->child(k)->setActive(false);
    // The scrolling content is as tall as its rows (at least the visible list).
    if (engine::Node* content = linhas->parent(); content && content->parent() && linhas->layout) {
        const engine::Layout& column = *linhas->layout;
        const float rows = float(files_.size());
        // Padding at both ends, the rows, and a gap between neighbours. Three rows of height 50
        // with padding 10 and spacing 5 need 20 + 150 + 10 = 180. With no rows the max keeps the
        // gap count from becoming -1.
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
    // Copied, because `files_` may be filled anew before the write is done.
    const std::string name = files_[size_t(row)];
    const std::string path = engine().storage().dataDir() + "/" + name;
    // Read and handed over on the file worker, after the learner's queued saves: the
    // desktop's copy is flushed, a second on a slow disk. Keyed by where it goes, so that
    // it never merges with a save of the learner file itself.
    auto error = std::make_shared<std::string>();
    // A weak copy expires when the component, which holds the only strong one, is destroyed.
    std::weak_ptr<bool> alive = alive_;
    engine().files().write(
        exchange_->where() + "/" + name,
        [exchange = exchange_, path, name, error](engine::Storage& storage, std::vector<std::string>&) {
            // This part uses only its captured copies and the exchange, never `this`, since the
            // screen may close while the export is queued. A failed read or a failed offer leaves
            // its reason in `error`, which the callback below shows.
            std::vector<uint8_t> bytes;
            return storage.read(path, bytes, *error) && exchange->offer(name, bytes, *error);
        },
        [this, alive, name, error](bool offered) {
            if (alive.expired()) return;
            say(offered ? "Exportado · Exported: " + name
                        : "Não foi possível exportar · Could not export " + name + ": " + *error);
        });
}

void LearnerFiles::Importar() {
    if (!exchange_) return say(kNoExchange);
    say("Escolha um arquivo de jogador · Choose a learner file");
    exchange_->askForFiles(kMaxImportBytes);
}

// The order of the checks matters: a file over the limit arrives without bytes, so the size has to
// be tested before decoding, or the user would be told it is not a learner file. A 3 MB file is
// reported as 3072 KB against 2048 KB. `id` is set only when the file is accepted.
std::optional<std::string> LearnerFiles::refusal(const std::string& name, uint64_t size,
                                                 const std::vector<uint8_t>& bytes, std::string& id) const {
    const std::string refused = "Recusado · Refused: " + name + " — ";
    if (size > kMaxImportBytes)
        return refused + "grande demais · too large (" + std::to_string(size / 1024) + " KB; até · up to " +
               std::to_string(kMaxImportBytes / 1024) + " KB)";
    std::optional<std::string> listed = listableId(name, learner_.projectName.value_or(""));
    if (!listed)
        return refused + "a lista não mostra esse nome · the chooser cannot list this name (" +
               learner_.projectName.value_or("") + "NOME.dat)";
    // Decoded into a throwaway model, so that checking a file never alters the current learner's
    // state.
    record::DataModel scratch;
    if (auto problem = record::decodeLearnerFile(bytes, scratch))
        return refused + "não é um arquivo de jogador · not a learner file (" + *problem + ")";
    id = *listed;
    return std::nullopt;
}

void LearnerFiles::update(float) {
    // Leaving comes first; in that frame the chosen files are not taken from the exchange.
    if (engine().input().backKeyDown()) return Voltar();
    if (!exchange_) return;
    std::vector<FileExchange::Incoming> chosen = exchange_->take();
    if (chosen.empty()) return;
    // Each accepted file is written on the file worker, after the saves queued before it
    // (a flushed write took a second on a slow disk); the message gives every file's
    // outcome, in the order chosen, once the last is written.
    struct Imports {
        std::vector<std::string> says;
        int waiting = 1;  // the loop below, then each write
        bool any = false;
    };
    auto imports = std::make_shared<Imports>();
    // One place per chosen file, so a write finishing out of turn still puts its message in the
    // order chosen.
    imports->says.resize(chosen.size());
    std::weak_ptr<bool> alive = alive_;
    // Called once by the loop and once per write; only the last call speaks. With two accepted
    // files `waiting` reaches 3 and falls to 0 at the third call. If all are refused, the loop's
    // own call takes it from 1 to 0 and the message appears at once.
    auto done = [this, alive, imports] {
        if (--imports->waiting > 0 || alive.expired()) return;
        std::string text;
        for (const std::string& line : imports->says) text += (text.empty() ? "" : "\n") + line;
        say(text);
        if (imports->any) fillRows();
    };
    for (size_t k = 0; k < chosen.size(); ++k) {
        FileExchange::Incoming& in = chosen[k];
        std::string id;
        if (auto refused = refusal(in.name, in.size, in.bytes, id)) {
            imports->says[k] = *refused;
            continue;
        }
        const std::string path = Functions ? Functions->filePath(id) : engine().storage().dataDir() + "/" + in.name;
        auto error = std::make_shared<std::string>();
        // Set on the worker just before the replacement, since afterwards the path exists either
        // way.
        auto replaced = std::make_shared<bool>(false);
        // Raised before the write is queued, so that its callback cannot bring the count to zero
        // early.
        ++imports->waiting;
        engine().files().write(
            path,
            [path, bytes = std::move(in.bytes), error, replaced](engine::Storage& storage, std::vector<std::string>&) {
                *replaced = storage.exists(path);
                return storage.replace(path, bytes, true, *error);
            },
            [imports, k, name = in.name, id, error, replaced, done](bool written) {
                imports->says[k] = written ? "Importado · Imported: " + id +
                                                 (*replaced ? " (substituiu o anterior · replaced the one here)" : "")
                                           : "Não foi possível importar · Could not import " + name + ": " + *error;
                imports->any = imports->any || written;
                done();
            });
    }
    // Gives up the loop's own share of `waiting`; without this call the message would never
    // appear.
    done();
}

void LearnerFiles::Voltar() { openBehindLoading(*this, loading, "settings"); }

// `exchange` is called each time a component is made, not at registration, so the platform's
// exchange may be set up later. An empty function counts as no exchange.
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
