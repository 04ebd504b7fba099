#pragma once
// Object templates: a named builder function that makes a scene object tree, optionally driven
// by a JSON layout. Instantiating one runs the builder inside an instantiation batch, so the
// creation hooks of its components run once the whole tree is set up.
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "platform/scene/SceneObject.h"

namespace platform {

class ObjectTemplate : public Tracked {
 public:
  using Builder = std::function<void(SceneObject& root, const nlohmann::json& layout)>;

  ObjectTemplate(std::string name, Builder builder, nlohmann::json layout = nlohmann::json::object())
      : name_(std::move(name)), builder_(std::move(builder)), layout_(std::move(layout)) {}

  const std::string& Name() const { return name_; }
  const nlohmann::json& Layout() const { return layout_; }

  // Makes a copy under the parent (a root of the active scene without one). The new root
  // is named after the template, as copies are.
  SceneObject& Instantiate(SceneGraph& graph, SceneObject* parent = nullptr) const;
  SceneObject& Instantiate(SceneObject* parent = nullptr) const;

 private:
  std::string name_;
  Builder builder_;
  nlohmann::json layout_;
};

}  // namespace platform
