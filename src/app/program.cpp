/*
 * Assembles the program in a fixed order: component types are registered on the learner state, the
 * data folder and designs are checked, and only then is the engine built over them. When a check
 * fails, the caller gets null and an error text. The runner commands work on the same learner
 * state that the components were registered with.
 */
#include "app/program.h"

#include "app/activity_list.h"
#include "engine/backend/remote_analytics.h"
#include "engine/http.h"
#include "record/learner_fields.h"
#include "record/record_components.h"
#include "runner/runner.h"
#include "shell/learner_files_screen.h"
#include "shell/screen_order.h"
#include "shell/shell_components.h"

#ifndef MARVINDO_DESIGNS_DIR
#define MARVINDO_DESIGNS_DIR "designs"
#endif
#ifndef MARVINDO_VERSION_TEXT
#define MARVINDO_VERSION_TEXT "0.0.0"
#endif

namespace app {

std::string designsDir(const engine::Settings& settings) {
    const std::string& dir = settings.get("designs_dir");
    return dir.empty() ? std::string(MARVINDO_DESIGNS_DIR) : dir;
}

std::unique_ptr<Program> Program::create(engine::Settings settings, Services services, std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<Program> p(new Program());
    p->learner_.DB_Array = nullptr;
    record::registerRecordComponents(p->registry_, p->learner_);
    shell::registerShellComponents(p->registry_, p->learner_);
    Program* self = p.get();
    // `files_` is still null at this point, so the component gets a function that looks it up when
    // called, not the pointer. The captured `self` stays valid when the unique_ptr is returned,
    // because the Program itself does not move on the heap.
    shell::registerLearnerFilesComponent(p->registry_, p->learner_, [self] { return self->files_.get(); });
    registerActivities(p->registry_, p->learner_);

    std::unique_ptr<engine::Storage> storage = std::move(services.storage);
    // Must come before the next step, which dereferences `storage`.
    if (!storage || !services.designStorage) {
        error = "the program needs a data folder and a place to read designs from";
        return nullptr;
    }
    if (!storage->makeDir(storage->dataDir(), error)) return nullptr;
    p->designStorage_ = std::move(services.designStorage);
    // The folder name is taken from `settings` here because the engine takes the settings over
    // below; from then on they are read through the engine.
    if (auto e = p->designs_.loadFolder(*p->designStorage_, designsDir(settings))) {
        error = *e;
        return nullptr;
    }
    // The registry and designs are members declared before `engine_`, so they are destroyed after
    // it.
    p->engine_ = std::make_unique<engine::Engine>(std::move(settings), std::move(storage),
                                                  engine::ScreenTable(shell::screenOrder()), p->registry_,
                                                  p->designs_);
    p->engine_->setVersion(MARVINDO_VERSION_TEXT);
    if (services.http) p->engine_->setHttp(std::move(services.http));
    // Without an exchange of the platform's own, learner files go to and come from a
    // "transfer" folder in the data folder (the chooser does not list files there).
    p->files_ = services.files ? std::move(services.files)
                               : shell::makeFolderExchange(p->engine_->storage(),
                                                           p->engine_->storage().dataDir() + "/transfer");
    // Events always stay in the data folder; with an endpoint set they are delivered too.
    if (std::string url = p->engine_->settings().get("analytics_url"); !url.empty())
        p->engine_->setAnalytics(std::make_unique<engine::RemoteAnalytics>(*p->engine_, url));
    return p;
}

void Program::addRunnerCommands(engine::Runner& runner) {
    // An indent of -1 puts the whole state on one line, so a script's reader gets one line for
    // each `state` command.
    auto state = [this, &runner](const std::vector<std::string>&, const std::string&, std::string&) {
        // Identity texts come from file names and learner files, which need not be UTF-8.
        runner.out() << "state "
                     << record::learnerToJson(learner_).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                     << "\n";
        return true;
    };
    auto set = [this](const std::vector<std::string>& args, const std::string& rest, std::string& error) {
        // Takes the value from the raw text after the field name, not from the split words, so
        // JSON with spaces stays whole: `F [1, 2]` leaves ` [1, 2]`, and the parser skips the
        // leading blank.
        std::string text = rest.substr(rest.find(args[0]) + args[0].size());
        nlohmann::json value;
        try {
            value = nlohmann::json::parse(text);
        } catch (const nlohmann::json::exception& e) {
            error = "set " + args[0] + ": the value is not JSON: " + e.what();
            return false;
        }
        if (auto e = record::setLearnerField(learner_, args[0], value)) {
            error = *e;
            return false;
        }
        return true;
    };
    runner.addCommand({"state", "", 0, false, "print the learner state as JSON", state});
    runner.addCommand({"set", "FIELD VALUE", 2, false, "change a field of the learner state to a JSON value", set});
}

}  // namespace app
