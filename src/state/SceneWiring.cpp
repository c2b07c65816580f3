/*
 * Turns the address of an unset field back into its name through the owner's type table and logs
 * one warning naming it.
 */
#include "state/SceneWiring.h"

#include <string>

#include "tidy/log.h"
#include "tidy/reflect.h"

namespace tidy::detail {

void LogUnwired(Component& owner, const void* address) {
    const TypeInfo& type = owner.Type();
    // Stays in the message when no table entry matches the address.
    std::string field = "a field";
    for (const FieldInfo& f : type.fields)
        if (f.address && f.address(owner) == address) field = f.name;
    LogWarning(owner.engine().sceneName() + ": " + type.name + "." + field + " is not set");
}

}  // namespace tidy::detail
