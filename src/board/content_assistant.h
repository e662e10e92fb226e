#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "board/content_assistant_item.h"
#include "host/object.h"
#include "host/vector.h"

// The catalogue of object templates: every object the game creates at run time is a copy of a
// template found here by its object name.
class ContentAssistant : public host::Cloneable<ContentAssistant> {
public:
    static inline ContentAssistant* main = nullptr;

    std::vector<ContentAssistantItem> cItems;
    // Looked up by any string view, without a string made for it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, host::Ref<host::SceneObject>, NameHash, std::equal_to<>> content;
    // The copy made by the last positioned GetItem.
    host::Ref<host::SceneObject> zObj;

    // Appends a template to cItems and enters it in the catalogue (for catalogues assembled in
    // code after creation). A second template with a name already present is refused.
    void AddItem(host::SceneObject* item, std::string category = "");
    // Rebuilds content from cItems in order; done on creation.
    void BuildContent();

    // A new copy of the template `key` at the template's own place, at the top of the scene;
    // nullptr (and an error in the log) when the catalogue has no such template.
    host::SceneObject* GetItem(std::string_view key);
    // A new copy placed at the world `position`; also stored in zObj.
    host::SceneObject* GetItem(std::string_view key, const host::Vector3& position);
    // A new copy at `position`, turned to the Euler angles `rotation` (degrees).
    host::SceneObject* GetItem(std::string_view key, const host::Vector3& position, const host::Vector3& rotation);

    // A new copy; its behaviour of type T (nullptr when the copy has none).
    template <class T>
    T* GetItem(std::string_view key) {
        host::SceneObject* go = GetItem(key);
        return go ? go->GetBehaviour<T>() : nullptr;
    }
    // A new copy at `position`; its behaviour of type T.
    template <class T>
    T* GetItem(std::string_view key, const host::Vector3& position) {
        host::SceneObject* go = GetItem(key, position);
        return go ? go->GetBehaviour<T>() : nullptr;
    }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    bool Enter(host::SceneObject* item);
};
