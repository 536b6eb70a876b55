// The encouragement picture: one animation at a time, from below its rest
// place back up to it while it tilts and fades out.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game_fixture.h"

namespace {

using game_fixture::GameTest;

TEST_F(GameTest, EncouragementRisesTiltsAndFadesOnceAtATime) {
  GameManager& gm = Load(1);
  engine::Image& picture = *gm.encourage;
  const engine::Vector3 rest = picture.transform().localPosition();
  EXPECT_EQ(picture.color().a, 0);  // hidden until the first one

  gm.ShowEncourage();
  EXPECT_TRUE(gm.encouraging);
  EXPECT_EQ(picture.color().a, 1);
  EXPECT_FLOAT_EQ(picture.transform().localPosition().y, rest.y - 50);
  EXPECT_FLOAT_EQ(picture.transform().localScale().x, 0);
  bool known = false;
  for (int i = 1; i <= 5; ++i)
    known |= picture.sprite() == engine::Resources::Load<engine::Sprite>("UI/encourage_" + std::to_string(i));
  EXPECT_TRUE(known);
  EXPECT_FLOAT_EQ(picture.rectTransform()->sizeDelta().x, picture.sprite()->rect().width);

  Run(0.4);  // tilting towards 12 degrees, one way or the other
  const float tilt = picture.transform().localEulerAngles().z;
  EXPECT_TRUE((tilt > 6 && tilt < 12.5f) || (tilt > 347.5f && tilt < 354)) << tilt;
  gm.ShowEncourage();  // ignored while one runs: it does not restart
  EXPECT_FLOAT_EQ(picture.transform().localScale().x, 1);

  Run(0.8);
  EXPECT_FALSE(gm.encouraging);
  EXPECT_NEAR(picture.color().a, 0, 1e-4f);
  EXPECT_LT(engine::Vector3::Distance(picture.transform().localPosition(), rest), 1e-3f);
  const float back = picture.transform().localEulerAngles().z;
  EXPECT_NEAR(std::fabs(back - 180), 180 - 12, 0.5f) << back;  // the opposite tilt
  EXPECT_GT(std::fabs(back - tilt), 1);
}

}  // namespace
