// Serialised fields that hold assets: std::shared_ptr<Material>, <Mesh>,
// <Sprite>, <Texture2D>, <Texture>, <AudioClip>, <Prefab> (and the other
// asset types of engine/resources.h). A field stores the asset's content path
// ("Materials/red"), or null for none. Reading loads the path through
// Resources; a path that names nothing leaves the field empty with one
// warning. Include this header where such a field's Serialize is defined.
#pragma once

#include <memory>
#include <string>

#include "engine/audio_clip.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/serialize.h"
#include "engine/text_asset.h"
#include "engine/texture.h"

namespace engine {

namespace detail {
// The asset a field value names, nullptr for null, "" or a missing asset (logged).
std::shared_ptr<Object> ReadAssetField(Archive& ar, const Json& in, AssetKind kind);
Json AssetFieldValue(const Object* asset);
}  // namespace detail

template <class T>
struct Serializer<std::shared_ptr<T>, std::enable_if_t<IsAssetType<T>::value>> {
  static void Write(Archive&, Json& out, const std::shared_ptr<T>& v) {
    out = detail::AssetFieldValue(v.get());
  }
  static void Read(Archive& ar, const Json& in, std::shared_ptr<T>& v) {
    v = std::dynamic_pointer_cast<T>(detail::ReadAssetField(ar, in, AssetKindOf<T>::value));
  }
};

}  // namespace engine
