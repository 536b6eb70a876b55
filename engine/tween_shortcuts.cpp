// Transform shortcuts: positions, rotations, scales, punches and shakes.
#include "engine/engine.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace engine {
namespace {

using detail::kMaskAll;
using detail::TweenBlend;
using detail::TweenCustom;
using detail::TweenProperty;
using detail::TweenValue;

// Unchecked downcast, valid because Start, Punch and Shake set the tween's target from a Transform
// reference. Using these properties with another kind of target would be undefined behaviour.
Transform& AsTransform(Object* o) { return *static_cast<Transform*>(o); }

// A Vector3 property of a transform; masked writes keep the other axes.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(Vector3)>
struct VectorProperty {
  // Packs all three axes whatever the tween's mask is, since the mask applies only when writing.
  static TweenValue Read(Object* o, const TweenCustom*) { return detail::Pack((AsTransform(o).*Get)()); }
  static void Write(Object* o, const TweenCustom*, const TweenValue& v, uint8_t mask) {
    Transform& t = AsTransform(o);
    TweenValue out = v;
    // A masked write first reads the current value and overlays only its own axes. DOMoveX and
    // DOMoveY can therefore run on one transform together without either undoing the other's axis.
    // A full write skips the extra read.
    if (mask != kMaskAll) {
      out = detail::Pack((t.*Get)());
      detail::Merge(out, v, mask);
    }
    (t.*Set)(detail::UnpackVector3(out));
  }
  // Tweens keep a pointer to this table, so it needs static storage. Each instantiation has its
  // own.
  static constexpr TweenProperty kProperty{&Read, &Write};
};

using LocalPosition = VectorProperty<&Transform::localPosition, &Transform::SetLocalPosition>;
using Position = VectorProperty<&Transform::position, &Transform::SetPosition>;
using LocalScale = VectorProperty<&Transform::localScale, &Transform::SetLocalScale>;

// Rotations tweened as Euler angles (written back as quaternions).
template <bool Local>
struct EulerProperty {
  static TweenValue Read(Object* o, const TweenCustom*) {
    Transform& t = AsTransform(o);
    return detail::Pack(Local ? t.localEulerAngles() : t.eulerAngles());
  }
  // The mask is ignored because three angles combine into a single quaternion, so this property
  // has to be tweened on all axes at once. The rotation shortcuts below all leave the mask at its
  // full default.
  static void Write(Object* o, const TweenCustom*, const TweenValue& v, uint8_t) {
    Quaternion q = Quaternion::Euler(detail::UnpackVector3(v));
    if (Local)
      AsTransform(o).SetLocalRotation(q);
    else
      AsTransform(o).SetRotation(q);
  }
  static constexpr TweenProperty kProperty{&Read, &Write};
};

// Rotations tweened as quaternions, which avoids the trip through Euler angles. Local picks the
// space for both reading and writing, so the two can't disagree.
template <bool Local>
struct QuaternionProperty {
  static TweenValue Read(Object* o, const TweenCustom*) {
    Transform& t = AsTransform(o);
    return detail::Pack(Local ? t.localRotation() : t.rotation());
  }
  // The mask is ignored here too: replacing single components of a quaternion would not give a
  // meaningful rotation.
  static void Write(Object* o, const TweenCustom*, const TweenValue& v, uint8_t) {
    Quaternion q = detail::UnpackQuaternion(v);
    if (Local)
      AsTransform(o).SetLocalRotation(q);
    else
      AsTransform(o).SetRotation(q);
  }
  static constexpr TweenProperty kProperty{&Read, &Write};
};

// Shared path of the move, rotate and scale shortcuts. Only the end value goes into the spec; the
// current value is available to the tween through the property's Read. The property must outlive
// the tween, as its address is stored.
Tween Start(Transform& t, const TweenProperty& property, TweenBlend blend, TweenValue end, float duration,
            uint8_t mask = kMaskAll) {
  detail::TweenSpec spec;
  spec.target = &t;
  spec.property = &property;
  spec.blend = blend;
  spec.mask = mask;
  spec.end = end;
  spec.duration = duration;
  return detail::CreateTween(std::move(spec));
}

// Puts the value in the component for that axis. Pass it with the matching mask bit: Axis(1, 5)
// goes with 1u << 1, so y heads for 5 and the other components are not written.
TweenValue Axis(int axis, float value) {
  TweenValue v;
  v.v[axis] = value;
  return v;
}

// Here the spec's end holds the offset to swing by, not a destination. The extra value carries the
// settings: component 0 is the vibrato, component 1 the elasticity.
Tween Punch(Transform& t, const TweenProperty& property, Vector3 punch, float duration, int vibrato,
            float elasticity) {
  detail::TweenSpec spec;
  spec.target = &t;
  spec.property = &property;
  spec.blend = TweenBlend::Punch;
  spec.end = detail::Pack(punch);
  // Zero or negative vibrato becomes 1, so the swing rate is never zero.
  spec.extra.v[0] = static_cast<float>(std::max(vibrato, 1));
  spec.extra.v[1] = Mathf::Clamp01(elasticity);
  spec.duration = duration;
  return detail::CreateTween(std::move(spec));
}

// Same layout as Punch, except that extra component 1 is the fade flag, stored as 1 or 0, and a
// seed is added.
Tween Shake(Transform& t, const TweenProperty& property, float duration, Vector3 strength, int vibrato,
            bool fadeOut) {
  detail::TweenSpec spec;
  spec.target = &t;
  spec.property = &property;
  spec.blend = TweenBlend::Shake;
  spec.end = detail::Pack(strength);
  spec.extra.v[0] = static_cast<float>(std::max(vibrato, 1));
  spec.extra.v[1] = fadeOut ? 1.0f : 0.0f;
  spec.duration = duration;
  // Takes the upper 32 bits of one 64-bit draw. Each shake started thus advances the engine's
  // random sequence by one, so adding or reordering shakes changes later draws. With no engine
  // running the seed keeps its default.
  if (Engine* e = Engine::CurrentOrNull()) spec.seed = static_cast<uint32_t>(e->random().NextU64() >> 32);
  return detail::CreateTween(std::move(spec));
}

}  // namespace

Tween DOMove(Transform& t, Vector3 end, float d) {
  return Start(t, Position::kProperty, TweenBlend::Lerp, detail::Pack(end), d);
}
// The single-axis variants pair Axis(n, end) with mask bit n. The two must agree, or the tween
// would write an axis that holds no end value.
Tween DOMoveX(Transform& t, float end, float d) {
  return Start(t, Position::kProperty, TweenBlend::Lerp, Axis(0, end), d, 1u << 0);
}
Tween DOMoveY(Transform& t, float end, float d) {
  return Start(t, Position::kProperty, TweenBlend::Lerp, Axis(1, end), d, 1u << 1);
}
Tween DOMoveZ(Transform& t, float end, float d) {
  return Start(t, Position::kProperty, TweenBlend::Lerp, Axis(2, end), d, 1u << 2);
}
Tween DOLocalMove(Transform& t, Vector3 end, float d) {
  return Start(t, LocalPosition::kProperty, TweenBlend::Lerp, detail::Pack(end), d);
}
Tween DOLocalMoveX(Transform& t, float end, float d) {
  return Start(t, LocalPosition::kProperty, TweenBlend::Lerp, Axis(0, end), d, 1u << 0);
}
Tween DOLocalMoveY(Transform& t, float end, float d) {
  return Start(t, LocalPosition::kProperty, TweenBlend::Lerp, Axis(1, end), d, 1u << 1);
}
Tween DOLocalMoveZ(Transform& t, float end, float d) {
  return Start(t, LocalPosition::kProperty, TweenBlend::Lerp, Axis(2, end), d, 1u << 2);
}

// Uses the Euler blend because a plain Lerp from 350 to 10 degrees would sweep 340 degrees
// backwards instead of 20 forwards.
Tween DORotate(Transform& t, Vector3 endEuler, float d) {
  return Start(t, EulerProperty<false>::kProperty, TweenBlend::Euler, detail::Pack(endEuler), d);
}
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float d) {
  return Start(t, EulerProperty<true>::kProperty, TweenBlend::Euler, detail::Pack(endEuler), d);
}
// The end is normalized first, so a caller's quaternion that is slightly off unit length still
// gives a proper rotation.
Tween DORotateQuaternion(Transform& t, Quaternion end, float d) {
  return Start(t, QuaternionProperty<false>::kProperty, TweenBlend::Quaternion,
               detail::Pack(end.normalized()), d);
}
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float d) {
  return Start(t, QuaternionProperty<true>::kProperty, TweenBlend::Quaternion, detail::Pack(end.normalized()),
               d);
}

Tween DOScale(Transform& t, Vector3 end, float d) {
  return Start(t, LocalScale::kProperty, TweenBlend::Lerp, detail::Pack(end), d);
}
// Goes through the vector overload, so all three axes are written. An existing non-uniform scale
// ends up uniform.
Tween DOScale(Transform& t, float end, float d) { return DOScale(t, Vector3{end, end, end}, d); }
Tween DOScaleX(Transform& t, float end, float d) {
  return Start(t, LocalScale::kProperty, TweenBlend::Lerp, Axis(0, end), d, 1u << 0);
}
Tween DOScaleY(Transform& t, float end, float d) {
  return Start(t, LocalScale::kProperty, TweenBlend::Lerp, Axis(1, end), d, 1u << 1);
}
Tween DOScaleZ(Transform& t, float end, float d) {
  return Start(t, LocalScale::kProperty, TweenBlend::Lerp, Axis(2, end), d, 1u << 2);
}

// Works on the local position, so an object under a moving parent is still carried along while it
// swings.
Tween DOPunchPosition(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, LocalPosition::kProperty, punch, d, vibrato, elasticity);
}
// The punch is in degrees per local Euler axis. Angles are read from the transform and written
// back as a quaternion.
Tween DOPunchRotation(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, EulerProperty<true>::kProperty, punch, d, vibrato, elasticity);
}
Tween DOPunchScale(Transform& t, Vector3 punch, float d, int vibrato, float elasticity) {
  return Punch(t, LocalScale::kProperty, punch, d, vibrato, elasticity);
}

Tween DOShakePosition(Transform& t, float d, Vector3 strength, int vibrato, bool fadeOut) {
  return Shake(t, LocalPosition::kProperty, d, strength, vibrato, fadeOut);
}
// One strength applies to all three axes, z included. Pass a vector with z = 0 to keep a shake in
// the plane.
Tween DOShakePosition(Transform& t, float d, float strength, int vibrato, bool fadeOut) {
  return DOShakePosition(t, d, Vector3{strength, strength, strength}, vibrato, fadeOut);
}
Tween DOShakeRotation(Transform& t, float d, Vector3 strength, int vibrato, bool fadeOut) {
  return Shake(t, EulerProperty<true>::kProperty, d, strength, vibrato, fadeOut);
}
// The single strength is in degrees and applies to each local Euler axis.
Tween DOShakeRotation(Transform& t, float d, float strength, int vibrato, bool fadeOut) {
  return DOShakeRotation(t, d, Vector3{strength, strength, strength}, vibrato, fadeOut);
}

}  // namespace engine
