#pragma once

#include <mutex>
#include <string>

#include "host/log.h"
#include "host/object.h"

// The single instance of a behaviour type T: the one cached, else the first in the scene, else a
// new one made on its own object. Once the instance has been destroyed (the game is closing)
// none is found or made again. T names itself in `T::typeName`.
template <class T>
class Singleton : public host::Behaviour {
public:
    // The instance, or nullptr once it has been destroyed.
    static T* i() {
        if (applicationIsQuitting) {
            host::Log::Warning("[Singleton] Instance '" + std::string(T::typeName) +
                               "' already destroyed on application quit. Won't create again - returning null.");
            return nullptr;
        }
        std::lock_guard<std::mutex> hold(_lock);
        if (!_instance) {
            const auto all = host::Scene::FindAll<T>();
            _instance = all.empty() ? nullptr : all.front();
            if (all.size() > 1) {
                host::Log::Error(
                    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                    "Reopening the scene might fix it.");
            } else if (all.empty()) {
                host::SceneObject* go = host::SceneObject::Create("(singleton) " + std::string(T::typeName));
                _instance = go->template AddBehaviour<T>();
                // One scene lives as long as the game, so the object already outlives every page.
                host::Log::Info("[Singleton] An instance of " + std::string(T::typeName) +
                                " is needed in the scene, so '" + go->name() +
                                "' was created with DontDestroyOnLoad.");
            }
        }
        return _instance.Get();
    }

    // Starts from nothing again, as a new run of the game does: no instance cached, not quitting.
    static void Reopen() {
        std::lock_guard<std::mutex> hold(_lock);
        _instance = nullptr;
        applicationIsQuitting = false;
    }

    static inline bool applicationIsQuitting = false;

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    // Destroying the instance closes the door for good. A second copy that is removed leaves the
    // instance alone.
    void OnDestroyed() override {
        T* cached = _instance.Get();
        if (!cached || cached == static_cast<T*>(this)) applicationIsQuitting = true;
    }

private:
    static inline host::Ref<T> _instance;
    static inline std::mutex _lock;
};
