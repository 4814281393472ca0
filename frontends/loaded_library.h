// The libraries a front-end opens only when it needs them (sound, speech, the desktop's bus), so
// that a program that never uses one needs it neither installed nor loaded.
#pragma once

#include <dlfcn.h>

namespace qa {

// Looks `name` up in a library that dlopen opened; false where it lacks it.
template <typename F>
bool lookUp(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

}  // namespace qa
