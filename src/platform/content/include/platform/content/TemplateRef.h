#pragma once
// A content field that names another object template ("bloodPrefab": "blood"). It holds only the
// name and the library it was read with; the template is loaded on first use, so templates may
// name each other freely (a doll and its effects) without loading everything up front.
#include <string>

namespace crashlab {

class Template;
class TemplateLibrary;

class TemplateRef {
  public:
    TemplateRef() = default;
    TemplateRef(std::string name, TemplateLibrary* library)
        : name_(std::move(name)), library_(library) {}

    const std::string& name() const { return name_; }
    TemplateLibrary* library() const { return library_; }
    bool empty() const { return name_.empty(); }

    // The named template; null when empty, when read without a library, or when the template
    // cannot be loaded (the library logs that once). The library must outlive this reference.
    const Template* Get() const;

    bool operator==(const TemplateRef&) const = default;

  private:
    std::string name_;
    TemplateLibrary* library_ = nullptr;
};

}  // namespace crashlab
