/*
 * Starts a task that waits out the lifetime, then destroys its object.
 */
#include "game/self_destroy_after.h"

void SelfDestroyAfter::Start() { StartTask(Kill()); }

host::Task SelfDestroyAfter::Kill() {
    co_await host::WaitForSeconds{lifetime};
    host::GameObject::Destroy(gameObject());
}
