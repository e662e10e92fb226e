/*
 * Keeps a map from object name to template, built from cItems, and makes scene objects by cloning
 * from it. Creation publishes the instance through main and fills the map, so lookups work from
 * then on. The GetItem overloads build on one another: clone, then position, then rotation.
 */
#include "board/content_assistant.h"

#include "host/log.h"

void ContentAssistant::OnCreate() {
    main = this;
    BuildContent();
}

void ContentAssistant::OnDestroyed() {
    // Destroying an older instance must not unpublish the one that replaced it.
    if (main == this) main = nullptr;
}

void ContentAssistant::BuildContent() {
    content.clear();
    for (const auto& entry : cItems) Enter(entry.item.Get());
}

void ContentAssistant::AddItem(host::SceneObject* item, std::string category) {
    // An entry joins cItems only if the map took it, so a refused template does not come back in a
    // later BuildContent.
    if (Enter(item)) cItems.push_back({item, std::move(category)});
}

bool ContentAssistant::Enter(host::SceneObject* item) {
    if (!item) return false;
    auto [it, added] = content.emplace(item->name(), item);
    if (!added) {
        // Two templates under one name would make every lookup of that name ambiguous.
        host::Log::Error("content catalogue: a second template named \"" + item->name() + "\" is ignored");
    }
    return added;
}

host::SceneObject* ContentAssistant::GetItem(std::string_view key) {
    auto it = content.find(key);
    host::SceneObject* original = it == content.end() ? nullptr : it->second.Get();
    if (!original) {
        host::Log::Error("content catalogue has no template \"" + std::string(key) + "\"");
        return nullptr;
    }
    return host::SceneObject::CloneTemplate(original);
}

host::SceneObject* ContentAssistant::GetItem(std::string_view key, const host::Vector3& position) {
    host::SceneObject* go = GetItem(key);
    if (go) go->SetPosition(position);
    // Stored even when null, so a failed lookup also clears the previous copy.
    zObj = go;
    return go;
}

host::SceneObject* ContentAssistant::GetItem(std::string_view key, const host::Vector3& position,
                                            const host::Vector3& rotation) {
    host::SceneObject* go = GetItem(key, position);
    if (go) go->SetLocalAngles(rotation);
    return go;
}
