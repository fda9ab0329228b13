/*
 * Binds the menu, progress and settings components to the names by which screen designs refer to
 * them. Each definition pairs a factory with tables of operations, objects, sounds and references,
 * so a string here has to agree with the design that uses it, while the member pointer beside it
 * may be renamed freely. The factories capture the one learner record by reference, so that record
 * has to outlive the registry's use of them. The checkpoint screens also share a single journey
 * object, which carries their state from one screen to the next.
 */
#include <memory>

#include "record/functions_class.h"
#include "shell/checkpoint_journey.h"
#include "shell/menus.h"
#include "shell/progress_panel.h"
#include "shell/settings_screen.h"
#include "shell/shell_components.h"

namespace shell {

namespace {

// Registers one checkpoint menu class under `name`. The four menus differ only in class, name and
// horn sound, so an operation added here reaches all of them, and M must have every member named
// below.
template <class M>
void defineCheckpointMenu(engine::ComponentRegistry& registry, const std::string& name, record::DataModel& learner,
                          std::shared_ptr<CheckpointJourney> journey, bool horn) {
    // The factory holds its own shared pointer to the journey and hands the component a plain
    // reference. The pointer held in the registered factory is what keeps the journey alive after
    // registerMenuComponents returns.
    auto def = registry.define<M>(name, [&learner, journey] { return std::make_unique<M>(learner, *journey); });
    def.op("Click1", &M::Click1)
        .op("Click2", &M::Click2)
        .op("Click3", &M::Click3)
        .op("Click4", &M::Click4)
        .op("Click5", &M::Click5)
        .op("Click", &M::Click)
        .op("gotoMenu", &M::gotoMenu)
        .op("updateDataModel", &M::updateDataModel)
        .op("WaitAndGO", &M::WaitAndGO)
        .template ref<record::FunctionsClass>("Functions", "FunctionsClass", &M::Functions)
        .object("loading", &M::loading, false)
        .object("nave", &M::nave)
        .sound("inicio", &M::inicio);
    // This is an ordinary `if`, not `if constexpr`, so both branches compile for every M: a menu
    // class needs both the `ship_horn` and `ship_sound` members, even though only one of them is
    // registered.
    if (horn) def.sound("ship_horn", &M::ship_horn);
    else def.sound("ship_sound", &M::ship_sound);
}

}  // namespace

// `learner` is kept by reference in the factories below, so it must live as long as components can
// still be created from this registry.
void registerMenuComponents(engine::ComponentRegistry& registry, record::DataModel& learner) {
    registry.define<menu>("menu", [] { return std::make_unique<menu>(); })
        .op("gotoGames", &menu::gotoGames)
        .op("gotoAR", &menu::gotoAR)
        .op("gotoSettings", &menu::gotoSettings)
        .op("gotoCheckpoints", &menu::gotoCheckpoints)
        .object("loading", &menu::loading, false)
        .object("btn3", &menu::btn3, false);
    registry.define<ProgressPanel>("ProgressPanel", [&learner] { return std::make_unique<ProgressPanel>(learner); })
        .op("ShowProgress", &ProgressPanel::ShowProgress)
        .op("HideProgress", &ProgressPanel::HideProgress)
        .object("progresso", &ProgressPanel::progresso)
        .object("saudacao", &ProgressPanel::saudacao);

    // "gotoGame" takes the entry number and is the operation that menu_jogos::opened names for the
    // entries it adds. Renaming it here means renaming it there too; the numbered operations take
    // no argument and serve entries 1 to 8.
    registry.define<menu_jogos>("menu_jogos", [] { return std::make_unique<menu_jogos>(); })
        .op("back_menu", &menu_jogos::back_menu)
        .op("gotoGame1", &menu_jogos::gotoGame1)
        .op("gotoGame2", &menu_jogos::gotoGame2)
        .op("gotoGame3", &menu_jogos::gotoGame3)
        .op("gotoGame4", &menu_jogos::gotoGame4)
        .op("gotoGame5", &menu_jogos::gotoGame5)
        .op("gotoGame6", &menu_jogos::gotoGame6)
        .op("gotoGame7", &menu_jogos::gotoGame7)
        .op("gotoGame8", &menu_jogos::gotoGame8)
        .op("gotoGame", &menu_jogos::gotoGame)
        .object("loading", &menu_jogos::loading, false);

    // "gotoActivity" plays the same part for the AR menu: menuAr::opened passes this name for its
    // added entries, and the tap supplies the number.
    registry.define<menuAr>("menuAr", [] { return std::make_unique<menuAr>(); })
        .op("gotomenu", &menuAr::gotomenu)
        .op("gotoAR", &menuAr::gotoAR)
        .op("gotoAR1", &menuAr::gotoAR1)
        .op("gotoAR2", &menuAr::gotoAR2)
        .op("gotoAR3", &menuAr::gotoAR3)
        .op("gotoActivity", &menuAr::gotoActivity)
        .op("closePop", &menuAr::closePop)
        .object("loading", &menuAr::loading, false)
        .object("popup", &menuAr::popup, false);

    registry.define<Settings>("Settings", [&learner] { return std::make_unique<Settings>(learner); })
        .op("DeleteFnc", &Settings::DeleteFnc)
        .op("OK_clicked", &Settings::OK_clicked)
        .op("Closepop", &Settings::Closepop)
        .op("AskUser", &Settings::AskUser)
        .op("LogoutFnc", &Settings::LogoutFnc)
        .op("VoltaItens", &Settings::VoltaItens)
        .op("gotoLearnerFiles", &Settings::gotoLearnerFiles)
        .ref("Functions", "FunctionsClass", &Settings::Functions)
        .object("txt_tmp", &Settings::txt_tmp)
        .object("app_version", &Settings::app_version)
        .object("resumo", &Settings::resumo, false)
        .object("popUp_Box", &Settings::popUp_Box)
        .object("loading", &Settings::loading, false);

    // The journey's working visit state lives as long as this registry: one per program.
    auto journey = std::make_shared<CheckpointJourney>();
    // The introduction captures the same journey pointer as the four menus below, so what it
    // changes in the journey is what they see.
    registry
        .define<checkpoint_intro>("checkpoint_intro",
                                  [&learner, journey] { return std::make_unique<checkpoint_intro>(learner, *journey); })
        .op("Click1", &checkpoint_intro::Click1)
        .op("Click2", &checkpoint_intro::Click2)
        .op("Click3", &checkpoint_intro::Click3)
        .op("Click4", &checkpoint_intro::Click4)
        .op("gotoMenu", &checkpoint_intro::gotoMenu)
        .object("planets", &checkpoint_intro::planets)
        .object("loading", &checkpoint_intro::loading, false);
    // The last argument picks the sound: the first three menus register "ship_sound" and
    // checkpoint_menu4 registers "ship_horn".
    defineCheckpointMenu<checkpoint_menu>(registry, "checkpoint_menu", learner, journey, false);
    defineCheckpointMenu<checkpoint_menu2>(registry, "checkpoint_menu2", learner, journey, false);
    defineCheckpointMenu<checkpoint_menu3>(registry, "checkpoint_menu3", learner, journey, false);
    defineCheckpointMenu<checkpoint_menu4>(registry, "checkpoint_menu4", learner, journey, true);
}

}  // namespace shell
