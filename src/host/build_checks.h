#pragma once

// What kind of build this is, for the checks that only debug and sanitizer builds make.

namespace host {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
inline constexpr bool sanitizerBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
inline constexpr bool sanitizerBuild = true;
#else
inline constexpr bool sanitizerBuild = false;
#endif
#else
inline constexpr bool sanitizerBuild = false;
#endif

#ifdef NDEBUG
inline constexpr bool debugBuild = false;
#else
inline constexpr bool debugBuild = true;
#endif

}  // namespace host
