/*
 * Registers the component types area by area; call_once makes repeated or concurrent calls
 * harmless.
 */
#include "core/core_components.h"

#include <mutex>

void RegisterCoreComponents() {
  static std::once_flag once;
  std::call_once(once, [] {
    RegisterLevelComponents();
    RegisterItemComponents();
    RegisterItemKindComponents();
    RegisterBasketComponents();
    RegisterAdTestComponents();
  });
}
