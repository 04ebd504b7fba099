/*
 * Builds an object tree by running the stored builder on a new root, in the parent's graph or else
 * the current engine's world.
 */
#include "platform/content/ObjectTemplate.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneGraph.h"

namespace platform {

SceneObject& ObjectTemplate::Instantiate(SceneGraph& graph, SceneObject* parent) const {
  // Must be opened before the root is created, so that the root belongs to the batch too.
  SceneGraph::Batch batch(graph);
  SceneObject& root = graph.CreateObject(name_, parent);
  builder_(root, layout_);
  return root;
}

SceneObject& ObjectTemplate::Instantiate(SceneObject* parent) const {
  return Instantiate(parent ? parent->Graph() : Engine::Current().World(), parent);
}

}  // namespace platform
