/*
 * Derives a stable identifier from the machine id by hashing it with a salt. It is worked out once
 * per process and kept.
 */
#include "platform/device/device_identity.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

namespace device {
namespace {

uint64_t Fnv1a(const std::string& text, uint64_t seed) {
  uint64_t h = seed;
  // Read as unsigned: a negative char would be sign-extended and change the upper bits of the
  // hash.
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string MachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string id;
    if (in && std::getline(in, id) && !id.empty()) return id;
  }
  return "";
}

}  // namespace

std::string DeviceIdentifier() {
  static const std::string id = [] {
    const std::string machine = MachineId();
    if (machine.empty()) return std::string("unknown");
    // Salted with the game's name, so the id differs from other programs'.
    const std::string salted = "TidyNest:" + machine;
    char text[33];
    // Two seeds give two different 64-bit halves of 16 digits each, zero-padded; 32 digits and the
    // closing null fill the 33 characters.
    std::snprintf(text, sizeof text, "%016llx%016llx",
                  static_cast<unsigned long long>(Fnv1a(salted, 14695981039346656037ull)),
                  static_cast<unsigned long long>(Fnv1a(salted, 0x84222325cbf29ce4ull)));
    return std::string(text);
  }();
  return id;
}

}  // namespace device
