#include "shell/shell_components.h"

namespace shell {

void registerMenuComponents(engine::ComponentRegistry&, record::DataModel&) {}

}  // namespace shell
