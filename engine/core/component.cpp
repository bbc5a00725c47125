/*
 * Holds the component code that needs the full scene and object types, plus readable type names.
 * The accessors go through `owner_`, which starts null, so they work only once it is set.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* raw = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && raw ? raw : type.name();
    // The demangler allocates with malloc; freeing null after a failure is harmless.
    std::free(raw);
    auto colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const std::string& Component::TypeName() const {
    static std::unordered_map<std::type_index, std::string> names;
    // Demangles once per dynamic type. Map growth does not move entries, so returned references
    // stay valid.
    auto [it, inserted] = names.try_emplace(typeid(*this));
    if (inserted) it->second = ShortTypeName(typeid(*this));
    return it->second;
}

Transform& Component::transform() const {
    return owner_->transform();
}

Scene& Component::scene() const {
    return owner_->scene();
}

void Component::StartRoutine(Routine routine) {
    scene().StartRoutine(*owner_, std::move(routine));
}

}  // namespace engine
