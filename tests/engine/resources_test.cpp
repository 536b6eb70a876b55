/*
 * Checks how assets are found, read, cached and reported on through the static Resources calls.
 * Each test builds an Engine on a content root, either the checked-in data folder or a temporary
 * one it fills itself, and then compares the loaded objects and the captured log lines with exact
 * expectations. The static calls take no engine argument, so a test that builds a second Engine
 * expects later calls to go to that one's content. Files have to be written before the Engine is
 * built, unless the test calls Refresh afterwards.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "engine/asset_serializers.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/renderer.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

fs::path DataRoot() { return fs::path(TN_SOURCE_DIR) / "tests/engine/data"; }

EngineConfig WithContent(const fs::path& root) {
  EngineConfig c;
  c.assetsRoot = root;
  return c;
}

// A content root of its own in the temporary folder, removed afterwards.
class TempContent {
 public:
  // Must run inside a test, because current_test_info() is null outside one. The name is fixed per
  // process and test, so a second instance alive in the same test would get the same folder and
  // wipe the first one's files.
  TempContent() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("tn_res_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A killed run leaves its folder behind and process ids come round again, so old files are
    // cleared before the folder is used.
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~TempContent() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }
  void Write(const std::string& relative, std::string_view bytes) const {
    // An ofstream does not create folders, so without this a path such as "Mats/Deep/a.mat" would
    // silently write nothing.
    fs::create_directories((root_ / relative).parent_path());
    // Binary mode keeps newlines and WAV bytes as given. The unnamed stream closes at the end of
    // the statement, so the file is complete when Write returns.
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }

 private:
  fs::path root_;
};

// Builds a 16-bit PCM WAV in memory from interleaved samples. For 2 channels at 8000 Hz and 6
// values, the byte rate is 32000, a sample frame takes 4 bytes, the data chunk holds 12 bytes and
// the RIFF size is 60.
std::string Wav16(int channels, int rate, const std::vector<int16_t>& samples) {
  // WAV numbers are little-endian, so the lowest byte goes first. The brace form makes a string of
  // exactly four chars and keeps zero bytes.
  auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string data;
  for (int16_t s : samples) data += u16(static_cast<uint16_t>(s));
  std::string fmt = u16(1) + u16(static_cast<uint16_t>(channels)) + u32(rate) + u32(rate * channels * 2) +
                    u16(static_cast<uint16_t>(channels * 2)) + u16(16);
  // An extra chunk of odd length stands before the data, so a reader passes only if it skips
  // chunks it does not use. RIFF pads odd chunks to an even offset without counting the pad, hence
  // size 3 followed by four bytes. The pad is built with a count because a "\0" literal would
  // append nothing.
  std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "LIST" + u32(3) + "abc" +
                     std::string(1, '\0') + "data" + u32(static_cast<uint32_t>(data.size())) + data;
  return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

struct Skin : Component {
  TN_COMPONENT(Skin)
  std::shared_ptr<Material> look;
  std::shared_ptr<Sprite> icon;
  // The same calls serve reading and writing; the Archive's second constructor argument picks the
  // direction.
  void Serialize(Archive& ar) override {
    ar("look", look);
    ar("icon", icon);
  }
};

// A plain record, not a component: LoadRecord fills a default-made instance, so the initialisers
// here are the values a test sees for keys the file does not set.
struct GameSettings {
  std::string GameName = "GameTemplate";
  bool isLoadFromAssetBundle = false;
  int version = 7;
  void Serialize(Archive& ar) {
    ar("GameName", GameName);
    ar("isLoadFromAssetBundle", isLoadFromAssetBundle);
    ar("version", version);
  }
};

}  // namespace

TEST(Resources, FindsAssetsByPathInAnyLetterCase) {
  Engine e(WithContent(DataRoot()));
  LogCapture log;
  auto first = Resources::Load<Prefab>("Prefabs/Level/Level1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->assetPath(), "Prefabs/Level/Level1");
  EXPECT_EQ(first->name(), "Level1");
  // These spellings differ in case, slash direction, a leading "./", doubled and trailing slashes,
  // and the extension. Comparing the pointers shows that each one reaches the same cached object,
  // not an equal copy.
  for (const char* path : {"prefabs/level/level1", "PREFABS/LEVEL/LEVEL1", "Prefabs\\Level\\Level1",
                           "./prefabs//level/level1/", "prefabs/level/level1.prefab"})
    EXPECT_EQ(Resources::Load<Prefab>(path), first) << path;
  EXPECT_TRUE(log.lines().empty());
}

TEST(Resources, MissingAssetsGiveNoneWithoutALogLine) {
  Engine e(WithContent(DataRoot()));
  LogCapture log;
  EXPECT_EQ(Resources::Load<Prefab>("Prefabs/Nothing"), nullptr);
  EXPECT_EQ(Resources::Load<Mesh>("Materials/Red"), nullptr);  // a file, but not of that type
  EXPECT_EQ(Resources::LoadTable("Config/Nothing"), std::nullopt);
  EXPECT_EQ(Resources::LoadRecord<GameSettings>("Settings/Nothing"), std::nullopt);
  EXPECT_TRUE(log.lines().empty());

  // From here the static calls go to this engine, which has no content root, so a path that loads
  // from the data folder gives nothing although e is still alive.
  Engine noContent;
  EXPECT_EQ(Resources::Load<Prefab>("Prefabs/Level/Level1"), nullptr);
}

TEST(Resources, UnreadableFilesGiveNoneAndOneLineNamingTheFile) {
  struct Case {
    const char* file;
    std::string content;
    AssetKind kind;
    // A piece of the expected message, such as the line number or the bad key, so the full wording
    // of the parser may change freely.
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"p/syntax.prefab", "{\n  \"name\": \"A\",\n  \"layer\" 3\n}", AssetKind::Prefab, "line 3"},
      {"p/shape.prefab", R"({"name": "A", "childs": []})", AssetKind::Prefab, "unknown key 'childs'"},
      {"p/ids.prefab", R"({"id": "x", "children": [{"id": "x"}]})", AssetKind::Prefab, "'x' is used twice"},
      {"p/layer.prefab", R"({"layer": 40})", AssetKind::Prefab, "'layer'"},
      {"p/scene.scene", R"({"objects": {}})", AssetKind::Scene, "'objects' must be an array"},
      {"p/colour.mat", R"({"color": "#GG0000"})", AssetKind::Material, "'color'"},
      {"p/mat.mat", R"({"colour": [1, 0, 0]})", AssetKind::Material, "unknown key 'colour'"},
      {"p/face.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n", AssetKind::Mesh, "line 3"},
      {"p/vertex.obj", "v 0 zero 0\n", AssetKind::Mesh, "line 1"},
      {"p/image.png", "not a png", AssetKind::Texture, "PNG"},
      {"p/noise.wav", "RIFF....WAVE", AssetKind::Audio, "fmt"},
      {"p/sound.ogg", "OggS and then nothing", AssetKind::Audio, "Vorbis"},
  };
  TempContent content;
  // The files go in before the Engine is built, since files written later stay unknown until a
  // Refresh.
  for (const Case& c : cases) content.Write(c.file, c.content);
  Engine e(WithContent(content.root()));
  for (const Case& c : cases) {
    // A new capture for each case, so the count of one line below belongs to this file alone.
    LogCapture log;
    std::string path = c.file;
    // Assets are asked for without an extension, "p/syntax" for "p/syntax.prefab", while the log
    // line is expected to name the real file with it.
    path = path.substr(0, path.find_last_of('.'));
    EXPECT_EQ(e.resources().Load(path, c.kind), nullptr) << c.file;
    // An ASSERT, because the next checks index the first line and would read past the end of an
    // empty list.
    ASSERT_EQ(log.lines().size(), 1u) << c.file;
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_EQ(log.Count(std::string("Resources: ") + c.file + ": "), 1) << log.texts()[0];
    EXPECT_EQ(log.Count(c.problem), 1) << log.texts()[0];
  }
}

TEST(Resources, CachedUntilNothingElseHoldsTheAsset) {
  Engine e(WithContent(DataRoot()));
  auto red = Resources::Load<Material>("Materials/Red");
  ASSERT_NE(red, nullptr);
  // The id is kept instead of the pointer: a raw address could be reused by the second load, and a
  // kept shared_ptr would stop the asset from being unloaded.
  ObjectId id = red->id();
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(Resources::Load<Material>("materials/red"), red);  // still held here
  EXPECT_EQ(Resources::Load<Material>("Materials/Blue")->id(),
            Resources::Load<Material>("Materials/Blue")->id());

  // Unloading drops only what the cache alone still holds, so this reference has to go first. The
  // load below then makes a new object with a new id.
  red.reset();
  Resources::UnloadUnusedAssets();
  auto again = Resources::Load<Material>("Materials/Red");
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again->id(), id);  // read afresh
}

TEST(Resources, RefreshFindsFilesWrittenLater) {
  TempContent content;
  Engine e(WithContent(content.root()));
  // Written after the engine has listed its content, so the first load finds nothing and the
  // second succeeds only because of the Refresh between them.
  content.Write("Notes/Later.txt", "hello");
  EXPECT_EQ(Resources::Load<TextAsset>("Notes/Later"), nullptr);
  e.resources().Refresh();
  auto text = Resources::Load<TextAsset>("notes/later");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
}

TEST(Resources, LoadAllTakesAFolderAndItsSubfolders) {
  TempContent content;
  content.Write("Mats/b.mat", "{}");
  content.Write("Mats/Deep/a.mat", "{}");
  content.Write("Mats/readme.txt", "not a material");
  // Shares the prefix "Mats" but is another folder, so matching on the bare prefix would wrongly
  // bring in this file.
  content.Write("Matsx/c.mat", "{}");
  Engine e(WithContent(content.root()));
  std::vector<std::string> names;
  for (auto& m : Resources::LoadAll<Material>("mats")) names.push_back(m->assetPath());
  // The order shows the lower-casing: "mats/b" comes before "mats/deep/a", whereas sorting the
  // paths as written would put "Mats/Deep/a" first, because 'D' sorts before 'b'. The paths also
  // keep the letter case on disk although "mats" was asked for.
  EXPECT_EQ(names, (std::vector<std::string>{"Mats/b", "Mats/Deep/a"}));  // by lower-case path
}

TEST(Resources, LoadAsyncIsDoneAtTheEndOfTheFrame) {
  Engine e(WithContent(DataRoot()));
  auto request = Resources::LoadAsync<Material>("Materials/Blue");
  auto missing = Resources::LoadAsync<Material>("Materials/None");
  int completed = 0;
  request->completed.AddListener([&] { ++completed; });
  EXPECT_FALSE(request->isDone());
  EXPECT_TRUE(request->keepWaiting());
  // One step finishes both requests. The one for a missing asset is done as well, with a null
  // asset, so whoever waits on it is not left hanging.
  e.Step();
  EXPECT_TRUE(request->isDone());
  EXPECT_FLOAT_EQ(request->progress(), 1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(request->Get<Material>(), Resources::Load<Material>("Materials/Blue"));
  EXPECT_TRUE(missing->isDone());
  EXPECT_EQ(missing->asset, nullptr);
  bool late = false;
  request->OnCompleted([&] { late = true; });  // already done: runs at once
  EXPECT_TRUE(late);
}

TEST(Resources, TablesAreJsonArrays) {
  TempContent content;
  content.Write("Config/Broken.json", "[{\"Key\": 1},");
  Engine e(WithContent(DataRoot()));
  auto rows = Resources::LoadTable("config/items");
  ASSERT_TRUE(rows.has_value());
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ((*rows)[1]["Key"], "Shirt");

  LogCapture log;
  EXPECT_EQ(Resources::LoadTable("Config/NotATable"), std::nullopt);
  EXPECT_EQ(log.Count("Resources: Config/NotATable.json: a table must be a JSON array"), 1);

  Engine other(WithContent(content.root()));
  // Drops the message about NotATable and whatever building the second engine logged, so that only
  // the broken file is counted.
  log.Clear();
  EXPECT_EQ(Resources::LoadTable("Config/Broken"), std::nullopt);
  EXPECT_EQ(log.Count("Resources: Config/Broken.json: line 1"), 1);
}

TEST(Resources, SettingsRecordsKeepDefaultsForFieldsLeftOut) {
  Engine e(WithContent(DataRoot()));
  auto s = Resources::LoadRecord<GameSettings>("Settings/GameSettings");
  ASSERT_TRUE(s.has_value());
  EXPECT_EQ(s->GameName, "TidyNest");
  EXPECT_TRUE(s->isLoadFromAssetBundle);
  EXPECT_EQ(s->version, 7);

  TempContent content;
  content.Write("Bad.asset", R"({"GameName": 12})");
  Engine other(WithContent(content.root()));
  LogCapture log;
  // A value of the wrong type fails the whole record; the field does not fall back to its default
  // the way a missing key does. The message spells the file as on disk, "Bad.asset", though "bad"
  // was asked for.
  EXPECT_EQ(Resources::LoadRecord<GameSettings>("bad"), std::nullopt);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.texts()[0], "Resources: Bad.asset: field 'GameName': expected a string");
}

TEST(Resources, MaterialFilesSetShaderColoursFloatsAndTextures) {
  Engine e(WithContent(DataRoot()));
  auto m = Resources::Load<Material>("Materials/Red");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->shader(), "Unlit/Color");
  // The alpha is the byte 128 over 255, about 0.502, so writing 0.5 here would not match.
  EXPECT_EQ(m->color(), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(m->GetColor("_Color"), m->color());
  EXPECT_EQ(m->GetColor("_EmissionColor"), Color(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
  EXPECT_EQ(m->renderQueue, 3000);
  EXPECT_EQ(m->mainTexture(), Resources::Load<Texture2D>("Textures/checker"));
  EXPECT_FALSE(m->HasProperty("_BumpMap"));

  // A clone has its own property values but points at the same texture object, so recolouring it
  // leaves the cached material alone and copies no image.
  auto copy = m->Clone();
  copy->SetColor(Color::green());
  EXPECT_EQ(m->color(), Color(1, 0, 0, 128 / 255.0f));
  EXPECT_EQ(copy->mainTexture(), m->mainTexture());

  TempContent content;
  // A missing texture does not fail the material: it loads without one and logs a single line
  // naming the material file and the path it wanted.
  content.Write("m.mat", R"({"mainTexture": "Textures/Gone"})");
  Engine other(WithContent(content.root()));
  LogCapture log;
  auto loose = Resources::Load<Material>("m");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->mainTexture(), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.texts()[0], "Resources: m.mat: no texture at 'Textures/Gone'");
}

TEST(Resources, ObjMeshesSplitPolygonsAndShareCorners) {
  Engine e(WithContent(DataRoot()));
  auto mesh = Resources::Load<Mesh>("Models/TwoParts");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->vertexCount(), 5);  // corners used by both faces are shared
  ASSERT_EQ(mesh->subMeshCount(), 2);
  EXPECT_EQ(mesh->subMeshNames(), (std::vector<std::string>{"wood", "metal"}));
  // The four-cornered face is split as a fan from its first corner, into 0,1,2 and 0,2,3. The
  // triangle in the second part reuses corners 0 and 1 and adds only vertex 4, which gives 5
  // vertices and 6 + 3 = 9 indices.
  EXPECT_EQ(mesh->GetTriangles(0), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(mesh->GetTriangles(1), (std::vector<int>{0, 1, 4}));
  EXPECT_EQ(mesh->triangles().size(), 9u);
  EXPECT_EQ(mesh->vertices()[4], Vector3(0, 0, 2));
  EXPECT_EQ(mesh->uv()[2], Vector2(1, 1));
  EXPECT_EQ(mesh->normals()[0], Vector3(0, 0, -1));
  EXPECT_EQ(mesh->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(mesh->bounds().max(), Vector3(1, 1, 2));

  std::string error;
  // OBJ counts vertices from 1, so this face uses the three points in order. Its edges (1,0,0) and
  // (0,1,0) have the cross product (0,0,1), the normal expected at each corner. Texture
  // coordinates are not made up in the same way.
  auto plain = Mesh::ParseObj("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", error);
  ASSERT_NE(plain, nullptr) << error;
  ASSERT_EQ(plain->normals().size(), 3u);  // computed when the file has none
  EXPECT_EQ(plain->normals()[0], Vector3(0, 0, 1));
  EXPECT_TRUE(plain->uv().empty());
}

TEST(Resources, WavClipsDecodeOnFirstUse) {
  TempContent content;
  // Six values in two channels make three samples per channel, which is what samples() and
  // length() count.
  content.Write("Audio/Click.wav", Wav16(2, 8000, {16384, -32768, 0, 32767, -16384, 8192}));
  Engine e(WithContent(content.root()));
  auto clip = Resources::Load<AudioClip>("audio/click");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->samples(), 3);
  EXPECT_FLOAT_EQ(clip->length(), 3 / 8000.0f);
  // Channels, rate and length are known from the header while the audio itself is still undecoded.
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  std::vector<float> out(4);
  // The offset counts sample frames, not single values: 1 skips the left and right values of the
  // first frame. The four floats are then 0, 32767, -16384 and 8192, each divided by 32768.
  ASSERT_TRUE(clip->GetData(out, 1));
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(out, (std::vector<float>{0.0f, 32767 / 32768.0f, -0.5f, 0.25f}));
  EXPECT_TRUE(clip->UnloadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  // Asking for the data after an unload decodes it again, and the result counts both channels: 3
  // times 2.
  EXPECT_EQ(clip->data().size(), 6u);

  Engine data(WithContent(DataRoot()));
  auto beep = Resources::Load<AudioClip>("Audio/beep");
  ASSERT_NE(beep, nullptr);
  EXPECT_FLOAT_EQ(beep->length(), 0.5f);
}

TEST(Resources, SpritesUseTheWholeImageUnlessASidecarSaysOtherwise) {
  Engine e(WithContent(DataRoot()));
  auto plain = Resources::Load<Sprite>("Textures/plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->rect(), Rect(0, 0, 2, 2));
  EXPECT_EQ(plain->pivot(), Vector2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(plain->pixelsPerUnit(), 100.0f);

  auto cut = Resources::Load<Sprite>("Textures/checker");
  ASSERT_NE(cut, nullptr);
  // The sprite points at the cached texture, so loading an image both ways keeps a single copy of
  // its pixels.
  EXPECT_EQ(cut->texture(), Resources::Load<Texture2D>("Textures/checker"));  // one texture for both
  EXPECT_EQ(cut->rect(), Rect(2, 0, 2, 2));
  EXPECT_EQ(cut->pivot(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(cut->pixelsPerUnit(), 2.0f);
  EXPECT_EQ(cut->border, Vector4(1, 0, 0, 1));

  TempContent content;
  fs::copy_file(DataRoot() / "Textures/Plain.png", content.root() / "big.png");
  // The sidecar shares the image's name. Its 3x3 rectangle cannot fit the 2x2 image, so the sprite
  // is refused instead of being clipped, and the message names the image file.
  content.Write("big.sprite", R"({"rect": [0, 0, 3, 3]})");
  Engine other(WithContent(content.root()));
  LogCapture log;
  EXPECT_EQ(Resources::Load<Sprite>("big"), nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.Count("Resources: big.png: the sprite rectangle lies outside the 2x2 texture"), 1);
}

TEST(Resources, AssetFieldsHoldContentPaths) {
  Engine e(WithContent(DataRoot()));
  // A JSON null is a valid way to say "no asset" and logs nothing, unlike a path that leads
  // nowhere.
  Json fields = {{"look", "materials/red"}, {"icon", nullptr}};
  Skin skin;
  {
    // The second argument true means reading into the object and false, further down, writing out
    // of it. The last one is the label that starts log messages.
    Archive ar(fields, true, nullptr, "skin");
    skin.Serialize(ar);
  }
  EXPECT_EQ(skin.look, Resources::Load<Material>("Materials/Red"));
  EXPECT_EQ(skin.icon, nullptr);

  skin.icon = Resources::Load<Sprite>("textures/plain");
  Json written;
  {
    Archive ar(written, false, nullptr, "skin");
    skin.Serialize(ar);
  }
  // Saving writes the spelling on disk, not the one used for loading, so "textures/plain" comes
  // back as "Textures/Plain".
  EXPECT_EQ(written, (Json{{"look", "Materials/Red"}, {"icon", "Textures/Plain"}}));

  LogCapture log;
  // The field held Red until now. A path that is not found clears it and logs a line, so a stale
  // asset does not stay in place.
  Json missing = {{"look", "Materials/Gone"}};
  {
    Archive ar(missing, true, nullptr, "skin");
    skin.Serialize(ar);
  }
  EXPECT_EQ(skin.look, nullptr);
  EXPECT_TRUE(log.Contains("skin: no Material at 'Materials/Gone'"));
  EXPECT_EQ(log.lines().size(), 1u);

  // A number can never be a path, so this is an error in the data's shape and throws, where a
  // missing asset only logs.
  Json wrong = {{"look", 3}};
  Archive ar(wrong, true, nullptr, "skin");
  EXPECT_THROW(skin.Serialize(ar), SerializeError);
}

TEST(Resources, RendererMaterialIsAPerRendererCopy) {
  Engine e(WithContent(DataRoot()));
  auto& a = GameObject::Create("a");
  auto& b = GameObject::Create("b");
  auto shared = Resources::Load<Material>("Materials/Blue");
  auto* ra = a.AddComponent<MeshRenderer>();
  auto* rb = b.AddComponent<MeshRenderer>();
  ra->SetSharedMaterial(shared);
  rb->SetSharedMaterial(shared);

  // The first call clones the shared material and puts the clone in this renderer's slot. Later
  // calls return that clone, and sharedMaterial() gives it too. The cached asset and the other
  // renderer keep the original colour.
  auto own = ra->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(ra->material(), own);  // made once
  EXPECT_EQ(ra->sharedMaterial(), own);
  own->SetColor(Color::red());
  EXPECT_EQ(shared->color(), Color::blue());
  EXPECT_EQ(rb->sharedMaterial(), shared);

  auto assigned = Resources::Load<Material>("Materials/Red");
  rb->SetMaterial(assigned);
  EXPECT_EQ(rb->material(), assigned);  // assigned as its own: no copy
}

TEST(Resources, MeshRendererBoundsFollowTheTransform) {
  Engine e(WithContent(DataRoot()));
  auto& go = GameObject::Create("model");
  go.transform().SetPosition({10, 0, 0});
  go.transform().SetLocalScale({2, 2, 2});
  auto* filter = go.AddComponent<MeshFilter>();
  auto* renderer = go.AddComponent<MeshRenderer>();
  // With no mesh yet, the bounds still sit at the object's position.
  EXPECT_EQ(renderer->bounds().center, Vector3(10, 0, 0));
  filter->SetSharedMesh(Resources::Load<Mesh>("Models/TwoParts"));
  Bounds b = renderer->bounds();
  // The mesh spans (0,0,0) to (1,1,2). Scaled by 2 and moved by 10 along x, its far corner is
  // (1*2+10, 1*2, 2*2) = (12,2,4).
  EXPECT_EQ(b.min(), Vector3(10, 0, 0));
  EXPECT_EQ(b.max(), Vector3(12, 2, 4));

  // Like material() on a renderer, mesh() gives the filter a copy of its own, so changing it
  // cannot alter the cached asset.
  auto own = filter->mesh();
  EXPECT_NE(own, Resources::Load<Mesh>("Models/TwoParts"));
  EXPECT_EQ(own->vertexCount(), 5);
}
