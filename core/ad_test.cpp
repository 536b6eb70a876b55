/*
 * Runs one coroutine from Start that plays the particle effect and then switches the listed
 * objects off in list order.
 */
#include "core/ad_test.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/particle_system.h"
#include "engine/serialize.h"

void AdTest::Start() {
  // A short list would leave the sequence half done: say so once, and hide
  // what there is.
  if (hideObjs.size() < kHidden)
    engine::Debug::LogWarning("AdTest: " + std::to_string(hideObjs.size()) + " objects to hide, " +
                              std::to_string(kHidden) + " expected");
  StartCoroutine(HideInTurn());
}

engine::Routine AdTest::HideInTurn() {
  co_await engine::WaitForSeconds(startHideDelay);
  if (engine::ParticleSystem* p = particle.get()) p->Play();
  for (size_t i = 0; i < hideDelay.size(); ++i) {
    // Each wait starts when the previous one ends, so the delays add up: with the defaults, 10 and
    // then 1 each, the first object goes after 11 seconds and the third after 13.
    co_await engine::WaitForSeconds(hideDelay[i]);
    if (i < hideObjs.size())
      if (engine::GameObject* o = hideObjs[i].get()) o->SetActive(false);
  }
}

void AdTest::Serialize(engine::Archive& ar) {
  ar("particle", particle);
  ar("hideObjs", hideObjs);
  ar("startHideDelay", startHideDelay);
  for (size_t i = 0; i < hideDelay.size(); ++i)
    ar(("hideDelay" + std::to_string(i + 1)).c_str(), hideDelay[i]);
}
