#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/component.h"

namespace engine {
class HttpRequest;
}
namespace record {
class FunctionsClass;
struct DataModel;
}  // namespace record

namespace shell {

// The account login: a new learner picks one of six options, types a name and is
// saved as a learner of this device. The same screen holds the branch directory
// (state, city and branch lists from the branch feed), whose branch type decides
// which variant of the name panel opens.
class login : public engine::Component {
public:
    explicit login(record::DataModel& learner) : learner_(learner) {}

    void opened() override;

    // Account login
    void SelectItem(int id);
    void ValidaCampos();
    void ClosePop();
    void VoltaItens();

    // Branch directory. An empty `address` asks for the default feed address (`url`).
    void GetData(std::string address);
    void LoadCidades();
    void LoadUnidades();
    void HabilitaOK();
    void FindTipo();

    engine::Node* loading = nullptr;
    engine::Node* popUp = nullptr;
    engine::Node* barra_superior = nullptr;
    engine::Node* titulo = nullptr;
    engine::Node* meuItem = nullptr;
    engine::Node* matricula = nullptr;
    engine::Node* email = nullptr;
    std::string txt_email;
    std::string UF, Cidade, Unidade, Filial;

    engine::Node* grp_options = nullptr;
    engine::Node* tela_inicial = nullptr;
    engine::Node* tela1 = nullptr;
    engine::Node* tela2 = nullptr;
    record::FunctionsClass* Functions = nullptr;
    engine::Node* DDUF = nullptr;
    engine::Node* DDCidade = nullptr;
    engine::Node* DDUnidade = nullptr;
    engine::Node* OKButton = nullptr;
    engine::Node* Grp_Cidades = nullptr;
    engine::Node* Grp_Unidades = nullptr;

    // The feed address: the branch-directory host and the feed's path.
    static std::string feedAddress(const std::string& host);
    // The text order of the lists: letters compared without accents and case first,
    // then accents, then lower case before upper case.
    static bool collateLess(const std::string& a, const std::string& b);

private:
    bool BuildUserData();
    engine::Routine WaitForRequest(std::shared_ptr<engine::HttpRequest> request);
    void OrderUF();
    void LoadUF();
    void OrderCidades();
    void OrderUnidades();
    // Adds the placeholder, the distinct sorted entries and " ", then shows the placeholder.
    void fillList(engine::Node* list, const std::string& placeholder, const std::vector<std::string>& entries,
                  const std::string& handler, const char* logPrefix);
    // Item `k` of feed row `row` as text ("" when the row has no such text item).
    std::string item(const nlohmann::json& row, size_t k) const;
    void showVariant(int child);

    record::DataModel& learner_;
    std::vector<std::string> uf_array, cidade_array, unidade_array;
    std::string url;
    nlohmann::json MyArray = nlohmann::json::array();
};

}  // namespace shell
