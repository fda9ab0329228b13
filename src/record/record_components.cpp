/*
 * Tells the component registry how to build a FunctionsClass and which operations and objects are
 * reachable by name. The factory holds the learner by reference and hands that same object to each
 * instance it builds, so the DataModel must outlive the registry's use of the factory.
 */
#include "record/record_components.h"

#include "record/functions_class.h"

namespace record {

void registerRecordComponents(engine::ComponentRegistry& registry, DataModel& learner) {
    registry.define<FunctionsClass>("FunctionsClass", [&learner] { return std::make_unique<FunctionsClass>(learner); })
        .op("Save", &FunctionsClass::Save)
        .op("Load", &FunctionsClass::Load)
        .op("GetUsers", &FunctionsClass::GetUsers)
        .op("LimpaDados", &FunctionsClass::LimpaDados)
        .op("AcertoMatriculaEmail", &FunctionsClass::AcertoMatriculaEmail)
        .op("LoadData_User", &FunctionsClass::LoadData_User)
        .op("ChangeTimer", &FunctionsClass::ChangeTimer)
        .op("ShowMsg", &FunctionsClass::ShowMsg)
        .op("ClosePopup", &FunctionsClass::ClosePopup)
        .object("loading", &FunctionsClass::loading, false)
        .object("popupErro", &FunctionsClass::popupErro, false);
}

}  // namespace record
