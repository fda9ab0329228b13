/*
 * Makes the account screens' components available to the engine by name, so that a scene can be
 * built from data instead of code. For each component it gives the registry a factory and ties
 * text names to member pointers: one reference to a FunctionsClass, the scene objects, and the
 * operations. The factories run later than this function, and each run makes a new component
 * working on the one shared learner state.
 */
#include "record/functions_class.h"
#include "shell/login.h"
#include "shell/select_users.h"
#include "shell/shell_components.h"

namespace shell {

// The factories keep a reference to `learner`, not a copy, so the DataModel must outlive the
// registry and any component it makes.
void registerAccountComponents(engine::ComponentRegistry& registry, record::DataModel& learner) {
    // The text names are looked up as data, so renaming a C++ member leaves its string as it is;
    // changing a string breaks the scenes that use it.
    registry.define<selectusers>("selectusers", [&learner] { return std::make_unique<selectusers>(learner); })
        .ref("Functions", "FunctionsClass", &selectusers::Functions)
        .object("loading", &selectusers::loading)
        .object("UserList", &selectusers::UserList)
        .object("Modelo_user", &selectusers::Modelo_user)
        .op("chamaUser", &selectusers::chamaUser)
        .op("GotoLogin", &selectusers::GotoLogin)
        .op("GotoMenu", &selectusers::GotoMenu)
        .op("ProximaPagina", &selectusers::ProximaPagina)
        .op("PaginaAnterior", &selectusers::PaginaAnterior);

    registry.define<login>("login", [&learner] { return std::make_unique<login>(learner); })
        .ref("Functions", "FunctionsClass", &login::Functions)
        .object("loading", &login::loading)
        .object("popUp", &login::popUp)
        .object("grp_options", &login::grp_options)
        .object("tela_inicial", &login::tela_inicial)
        .object("tela1", &login::tela1)
        .object("tela2", &login::tela2)
        .object("email", &login::email)
        .object("matricula", &login::matricula, false)
        .object("barra_superior", &login::barra_superior, false)
        .object("titulo", &login::titulo, false)
        .object("meuItem", &login::meuItem, false)
        .object("DDUF", &login::DDUF)
        .object("DDCidade", &login::DDCidade)
        .object("DDUnidade", &login::DDUnidade)
        .object("OKButton", &login::OKButton)
        .object("Grp_Cidades", &login::Grp_Cidades)
        .object("Grp_Unidades", &login::Grp_Unidades)
        .op("SelectItem", &login::SelectItem)
        .op("ValidaCampos", &login::ValidaCampos)
        .op("ClosePop", &login::ClosePop)
        .op("VoltaItens", &login::VoltaItens)
        .op("GetData", &login::GetData)
        .op("LoadCidades", &login::LoadCidades)
        .op("LoadUnidades", &login::LoadUnidades)
        .op("HabilitaOK", &login::HabilitaOK)
        .op("FindTipo", &login::FindTipo);
}

}  // namespace shell
