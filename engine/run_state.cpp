#include "engine/run_state.h"

#include <utility>

namespace engine {
namespace {

struct Entry {
  const char* name;
  void (*reset)();
};

// Built on first use: registrations run during static initialisation, in
// whatever order the linker lays out the files.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

RunStateRegistration::RunStateRegistration(const char* name, void (*reset)()) {
  Entries().push_back({name, reset});
}

void ResetRunState() {
  for (const Entry& e : Entries()) e.reset();
}

std::vector<std::string> RunStateNames() {
  std::vector<std::string> names;
  names.reserve(Entries().size());
  for (const Entry& e : Entries()) names.emplace_back(e.name);
  return names;
}

}  // namespace engine
