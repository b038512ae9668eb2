#pragma once
// Small helpers the gameplay components share: finding a component by object name or tag, and
// reading a reference as empty once its object is on its way out.
#include <string>

#include "platform/core/game_object.h"
#include "platform/scene/scene.h"

namespace sw::gameplay {

/// The object of a live reference, or null once it is destroyed or being destroyed.
inline GameObject* Live(const Ref<GameObject>& ref) {
  GameObject* g = ref.get();
  return g && !g->isDestroying() ? g : nullptr;
}

/// The component of a live reference, or null once it or its object is being destroyed.
template <class T>
T* Live(const Ref<T>& ref) {
  T* c = ref.get();
  if (!c || c->destroyed()) return nullptr;
  GameObject* g = c->gameObject();
  return g && !g->isDestroying() ? c : nullptr;
}

/// Shows or hides a referenced object; an empty reference changes nothing.
inline void SetShown(const Ref<GameObject>& ref, bool shown) {
  if (GameObject* g = ref.get()) g->SetActive(shown);
}

/// T on the first active object with this name, or null.
template <class T>
T* FindByName(const Scene* scene, const std::string& name) {
  GameObject* g = scene ? scene->Find(name) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

/// T on the first active object with this tag, or null.
template <class T>
T* FindByTag(const Scene* scene, const std::string& tag) {
  GameObject* g = scene ? scene->FindWithTag(tag) : nullptr;
  return g ? g->GetComponent<T>() : nullptr;
}

/// Copies a template into the scene; no template spawns nothing.
inline GameObject* Spawn(Scene* scene, GameObject* original, Vec3 position, float rotation = 0) {
  if (!scene || !original) return nullptr;
  return scene->Instantiate(original, position, rotation);
}

}  // namespace sw::gameplay
