#pragma once

#include <string>

#include "host/object.h"

// The single instance of a behaviour type T, found in the scene on first use or made there
// when there is none.
template <class T>
class Singleton : public host::Behaviour {
public:
    // The instance: the one cached, else the first in the scene, else a new one on an object
    // named "(singleton) " + the type's name.
    static T* i() {
        if (T* cached = _instance.Get()) return cached;
        T* found = host::Scene::FindFirst<T>();
        if (!found) found = host::SceneObject::Create("(singleton) " + std::string(T::typeName))->template AddBehaviour<T>();
        _instance = found;
        return found;
    }

protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

private:
    static inline host::Ref<T> _instance;
};
