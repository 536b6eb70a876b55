/*
 * Checks EaseEvaluate on its own, without an engine or a running tween. A table gives one or more
 * known values per curve, and further tests cover what the curves share: fixed ends, clamping
 * outside 0 to 1, and the middle of the in-out kinds. The last test ties the unset ease to the
 * default one.
 */
#include "engine/tween_ease.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Both numbers are fractions, t of the duration and expected of the distance. The latter may leave
// 0 to 1, as the Back and Elastic rows do.
struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

// Published values of the standard curves at characteristic points.
const EaseCase kEaseCases[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InOutQuart, 0.25f, 0.03125f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InOutQuint, 0.25f, 0.015625f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InOutExpo, 0.25f, 0.015625f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InOutCirc, 0.25f, 0.0669873f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InOutBack, 0.25f, -0.0996818f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::OutElastic, 0.1f, 1.25f},
    {Ease::InOutElastic, 0.25f, 0.0119694f},
    {Ease::InOutElastic, 0.75f, 0.9880306f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    {Ease::OutBounce, 0.2f, 0.3025f},
    {Ease::OutBounce, 0.9f, 0.988125f},
    {Ease::InOutBounce, 0.25f, 0.1171875f},
};

TEST(TweenEase, KeyPointsOfEveryFamily) {
  // For example InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The tolerance leaves room for float
  // rounding and the rounded table values.
  for (const EaseCase& c : kEaseCases)
    EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 2e-5f) << EaseName(c.ease) << " at " << c.t;
}

TEST(TweenEase, EveryCurveStartsAtZeroEndsAtOneAndClamps) {
  // Relies on the enumerators running without gaps from 0 to InOutBounce; a curve added after that
  // one would not be covered.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    Ease e = static_cast<Ease>(i);
    // The ends are compared exactly, so that a tween lands on its end value. The bare InExpo
    // formula would give 2^-10, about 0.001, at 0.
    EXPECT_EQ(EaseEvaluate(e, 0), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseEvaluate(e, 1), 1.0f) << EaseName(e);
    EXPECT_EQ(EaseEvaluate(e, -0.5f), 0.0f) << EaseName(e);
    EXPECT_EQ(EaseEvaluate(e, 2), 1.0f) << EaseName(e);
  }
}

TEST(TweenEase, InOutCurvesPassThroughTheMiddle) {
  for (Ease e : {Ease::InOutSine, Ease::InOutQuad, Ease::InOutCubic, Ease::InOutQuart, Ease::InOutQuint,
                 Ease::InOutExpo, Ease::InOutCirc, Ease::InOutBack, Ease::InOutElastic, Ease::InOutBounce})
    EXPECT_NEAR(EaseEvaluate(e, 0.5f), 0.5f, 1e-5f) << EaseName(e);
}

TEST(TweenEase, UnsetIsTheDefaultOutQuad) {
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
  for (float t : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(EaseEvaluate(Ease::Unset, t), EaseEvaluate(Ease::OutQuad, t));
}

}  // namespace
