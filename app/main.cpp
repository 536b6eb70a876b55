#include "engine/engine.h"
#include "engine/log.h"

int main() {
  engine::Engine e;
  e.RunFrames(1);
  return 0;
}
