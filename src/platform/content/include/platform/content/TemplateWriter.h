#pragma once
// A live object and everything below it written as template JSON, the reverse of
// Template::Parse: for saving objects made or changed at run time as content, and for looking at
// them. Every registered component is written with all its fields; object keys at their default
// are left out. Components that are not registered are logged and left out, and references that
// a template cannot express (to objects outside the hierarchy) are written as null.
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentValue.h"
#include "platform/core/GameObject.h"

namespace crashlab {

ContentJson ObjectToTemplateJson(const GameObject& root,
                                 const ComponentRegistry& registry = ComponentRegistry::Global());

}  // namespace crashlab
