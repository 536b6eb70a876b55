// Tween shortcuts: one call starts a tween on a transform, or on any object
// with the usual accessors (colour, alpha, fill amount, anchored position,
// size). Each shortcut targets what it animates, so DOKill(that) stops it and
// destroying it kills the tween. Include "engine/tween.h".
#pragma once

#include <concepts>
#include <type_traits>

#include "engine/tween.h"

namespace engine {

class Transform;

// Positions (world, then local), whole or one axis.
Tween DOMove(Transform& t, Vector3 end, float duration);
Tween DOMoveX(Transform& t, float end, float duration);
Tween DOMoveY(Transform& t, float end, float duration);
Tween DOMoveZ(Transform& t, float end, float duration);
Tween DOLocalMove(Transform& t, Vector3 end, float duration);
Tween DOLocalMoveX(Transform& t, float end, float duration);
Tween DOLocalMoveY(Transform& t, float end, float duration);
Tween DOLocalMoveZ(Transform& t, float end, float duration);

// Rotations by Euler angles take the shortest way on each axis (relative ones
// turn by the full amount); the end rotation is Quaternion::Euler(end).
Tween DORotate(Transform& t, Vector3 endEuler, float duration);
Tween DOLocalRotate(Transform& t, Vector3 endEuler, float duration);
Tween DORotateQuaternion(Transform& t, Quaternion end, float duration);
Tween DOLocalRotateQuaternion(Transform& t, Quaternion end, float duration);

// Local scale.
Tween DOScale(Transform& t, Vector3 end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DOScaleX(Transform& t, float end, float duration);
Tween DOScaleY(Transform& t, float end, float duration);
Tween DOScaleZ(Transform& t, float end, float duration);

// Punches swing the local value out by `punch` and back, `vibrato` swings a
// second with a linearly decaying amplitude; elasticity (0..1) is how far each
// return swing goes past the start. Each swing is shaped by the tween's ease.
// They end exactly on the start value.
Tween DOPunchPosition(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchRotation(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween DOPunchScale(Transform& t, Vector3 punch, float duration, int vibrato = 10, float elasticity = 1);

// Shakes jump between random local offsets within `strength` (per axis),
// `vibrato` times a second, fading out when asked, and end on the start value.
// The offsets come from the engine's seeded random source.
Tween DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10, bool fadeOut = true);
Tween DOShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                      bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, Vector3 strength, int vibrato = 10, bool fadeOut = true);
Tween DOShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                      bool fadeOut = true);

namespace detail {

template <class T>
Object& TweenTarget(T& target) {
  static_assert(std::is_base_of_v<Object, T>, "tween targets must derive from engine::Object");
  return static_cast<Object&>(target);
}

// Starts a tween on `target` through the accessors of `Access`.
template <class Access, class T>
Tween StartShortcut(T& target, TweenValue end, float duration, uint8_t mask = kMaskAll) {
  TweenSpec spec;
  spec.target = &TweenTarget(target);
  spec.property = &Access::kProperty;
  spec.mask = mask;
  spec.end = end;
  spec.duration = duration;
  return CreateTween(std::move(spec));
}

// Accessor adapters: each reads the whole value and writes back the masked
// components over the current ones.
template <class T, class Value, Value (*Get)(T&), void (*Set)(T&, Value)>
struct Accessor {
  static TweenValue Read(Object* o, const TweenCustom*) { return Pack(Get(*static_cast<T*>(o))); }
  static void Write(Object* o, const TweenCustom*, const TweenValue& v, uint8_t mask) {
    T& t = *static_cast<T*>(o);
    TweenValue out = v;
    if (mask != kMaskAll) {
      out = Pack(Get(t));
      Merge(out, v, mask);
    }
    if constexpr (std::is_same_v<Value, float>) Set(t, out.v[0]);
    if constexpr (std::is_same_v<Value, Vector2>) Set(t, UnpackVector2(out));
    if constexpr (std::is_same_v<Value, Color>) Set(t, UnpackColor(out));
  }
  static constexpr TweenProperty kProperty{&Read, &Write};
};

template <class T>
Color GetColor(T& t) {
  return Color(t.color());
}
template <class T>
void SetColor(T& t, Color c) {
  t.SetColor(c);
}
template <class T>
float GetAlpha(T& t) {
  return static_cast<float>(t.alpha());
}
template <class T>
void SetAlpha(T& t, float a) {
  t.SetAlpha(a);
}
template <class T>
float GetFill(T& t) {
  return static_cast<float>(t.fillAmount());
}
template <class T>
void SetFill(T& t, float f) {
  t.SetFillAmount(f);
}
template <class T>
Vector2 GetAnchorPos(T& t) {
  return Vector2(t.anchoredPosition());
}
template <class T>
void SetAnchorPos(T& t, Vector2 p) {
  t.SetAnchoredPosition(p);
}
template <class T>
Vector2 GetSizeDelta(T& t) {
  return Vector2(t.sizeDelta());
}
template <class T>
void SetSizeDelta(T& t, Vector2 s) {
  t.SetSizeDelta(s);
}

template <class T>
using ColorAccess = Accessor<T, Color, &GetColor<T>, &SetColor<T>>;
template <class T>
using AlphaAccess = Accessor<T, float, &GetAlpha<T>, &SetAlpha<T>>;
template <class T>
using FillAccess = Accessor<T, float, &GetFill<T>, &SetFill<T>>;
template <class T>
using AnchorPosAccess = Accessor<T, Vector2, &GetAnchorPos<T>, &SetAnchorPos<T>>;
template <class T>
using SizeDeltaAccess = Accessor<T, Vector2, &GetSizeDelta<T>, &SetSizeDelta<T>>;

template <class T>
concept HasAlpha = requires(T& t, float a) {
  { t.alpha() } -> std::convertible_to<float>;
  t.SetAlpha(a);
};

}  // namespace detail

// Colour through color() / SetColor(Color) (images, texts, materials).
template <class T>
Tween DOColor(T& target, Color end, float duration) {
  return detail::StartShortcut<detail::ColorAccess<T>>(target, detail::Pack(end), duration);
}

// Alpha through alpha() / SetAlpha(float) when the target has them (canvas
// groups), otherwise the .a of color() / SetColor(Color).
template <class T>
Tween DOFade(T& target, float endAlpha, float duration) {
  if constexpr (detail::HasAlpha<T>) {
    return detail::StartShortcut<detail::AlphaAccess<T>>(target, detail::Pack(endAlpha), duration);
  } else {
    return detail::StartShortcut<detail::ColorAccess<T>>(target, detail::TweenValue{{0, 0, 0, endAlpha}},
                                                         duration, 1u << 3);
  }
}

// Fill amount through fillAmount() / SetFillAmount(float).
template <class T>
Tween DOFillAmount(T& target, float end, float duration) {
  return detail::StartShortcut<detail::FillAccess<T>>(target, detail::Pack(end), duration);
}

// Anchored position through anchoredPosition() / SetAnchoredPosition(Vector2).
template <class T>
Tween DOAnchorPos(T& target, Vector2 end, float duration) {
  return detail::StartShortcut<detail::AnchorPosAccess<T>>(target, detail::Pack(end), duration);
}
template <class T>
Tween DOAnchorPosX(T& target, float end, float duration) {
  return detail::StartShortcut<detail::AnchorPosAccess<T>>(target, detail::Pack(end), duration, 1u << 0);
}
template <class T>
Tween DOAnchorPosY(T& target, float end, float duration) {
  return detail::StartShortcut<detail::AnchorPosAccess<T>>(target, detail::TweenValue{{0, end, 0, 0}},
                                                           duration, 1u << 1);
}

// Size through sizeDelta() / SetSizeDelta(Vector2).
template <class T>
Tween DOSizeDelta(T& target, Vector2 end, float duration) {
  return detail::StartShortcut<detail::SizeDeltaAccess<T>>(target, detail::Pack(end), duration);
}

}  // namespace engine
