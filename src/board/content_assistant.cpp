#include "board/content_assistant.h"

#include "host/log.h"

void ContentAssistant::Awake() {
    main = this;
    BuildContent();
}

void ContentAssistant::OnDestroy() {
    if (main == this) main = nullptr;
}

void ContentAssistant::BuildContent() {
    content.clear();
    for (const auto& entry : cItems) Enter(entry.item.Get());
}

void ContentAssistant::AddItem(host::GameObject* item, std::string category) {
    if (Enter(item)) cItems.push_back({item, std::move(category)});
}

bool ContentAssistant::Enter(host::GameObject* item) {
    if (!item) return false;
    auto [it, added] = content.emplace(item->name(), item);
    if (!added) {
        // Two templates under one name would make every lookup of that name ambiguous.
        host::Log::Error("content catalogue: a second template named \"" + item->name() + "\" is ignored");
    }
    return added;
}

host::GameObject* ContentAssistant::GetItem(std::string_view key) {
    auto it = content.find(std::string(key));
    host::GameObject* original = it == content.end() ? nullptr : it->second.Get();
    if (!original) {
        host::Log::Error("content catalogue has no template \"" + std::string(key) + "\"");
        return nullptr;
    }
    return host::GameObject::Instantiate(original);
}

host::GameObject* ContentAssistant::GetItem(std::string_view key, const host::Vector3& position) {
    host::GameObject* go = GetItem(key);
    if (go) go->SetPosition(position);
    zObj = go;
    return go;
}

host::GameObject* ContentAssistant::GetItem(std::string_view key, const host::Vector3& position,
                                            const host::Vector3& rotation) {
    host::GameObject* go = GetItem(key, position);
    if (go) go->SetLocalEulerAngles(rotation);
    return go;
}
