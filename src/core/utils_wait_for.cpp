/*
 * Hands the condition, moved rather than copied, and its delay to host::WaitHeld.
 */
#include "core/utils.h"

host::WaitHeld Utils::WaitFor(std::function<bool()> condition, float delay) { return host::WaitHeld{std::move(condition), delay}; }
