/*
 * Draws the active scene's meshes through every camera, then lets the added passes draw over them.
 * Each frame starts by walking the object tree into one flat item list, which all cameras share;
 * each camera then filters and sorts pointers into that list for its own view. An engine's draw
 * hook runs whole frames, while a separate camera hook draws a single camera on request, and both
 * collect the scene afresh first. Texture and mesh caches hold the GPU copies between frames and
 * are trimmed now and then. Everything needs a current GLES 3 context.
 */
#include "engine/render/renderer.h"

#include "engine/render/primitives.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/render/lit_shader.h"
#include "engine/render/mesh_gpu.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine::render {

namespace {
// The colour a "Skybox" clear shows: a soft pale sky.
constexpr Color kSkyColor{0.82f, 0.88f, 0.95f, 1.0f};

Matrix4x4 ProjectionFor(const Camera& c, float aspect) {
  if (!c.orthographic)
    return Matrix4x4::Perspective(c.fieldOfView(), aspect, c.nearClipPlane, c.farClipPlane);
  // The size is half the view's height: size 5 at aspect 2 shows 10 units up and 20 across.
  float halfH = c.orthographicSize, halfW = c.orthographicSize * aspect;
  float n = c.nearClipPlane, f = c.farClipPlane;
  Matrix4x4 p;
  p.m[0][0] = 1.0f / halfW;
  p.m[1][1] = 1.0f / halfH;
  // View depth grows along +z here, so this term is positive. With n = 1 and f = 101, depth 1 maps
  // to 0.02 - 1.02 = -1 and depth 101 to 2.02 - 1.02 = 1.
  p.m[2][2] = 2.0f / (f - n);
  p.m[2][3] = -(f + n) / (f - n);
  return p;
}

// The inverse transpose of the upper 3x3, column-major for glUniformMatrix3fv.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  Matrix4x4 inv = model.inverse();
  // Element (r, c) of the transpose is inv.m[c][r], so this single read both transposes and lays
  // out columns. The inverse transpose keeps normals perpendicular to surfaces under uneven
  // scaling.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = inv.m[c][r];
}
}  // namespace

struct Renderer::Impl {
  LitShader lit;
  MeshCache meshes;
  Material fallbackMaterial;
  std::shared_ptr<Mesh> missingMesh = Primitives::CreateBox();
  struct Item {
    const GpuMesh* mesh;
    GpuMesh::Range range;
    const Material* material;
    Matrix4x4 model;
    float normal[9];
    Vector3 centre;  // world-space bounds centre, for sorting
    uint32_t layerBit;
    bool transparent;
    float sortKey = 0;
  };
  std::vector<Item> items;
  // These point into items, so items must not grow or be cleared while a camera is being drawn.
  std::vector<const Item*> opaque, transparent;
  std::vector<std::shared_ptr<Material>> keepAlive;  // materials referenced this frame
  int frame = 0;
  Engine* attached = nullptr;

  void Collect(GameObject& go);
  void CollectAll();
};

// Adds one item per non-empty submesh of each enabled mesh renderer, then recurses into the
// children. An inactive object ends the walk for its whole subtree.
void Renderer::Impl::Collect(GameObject& go) {
  if (!go.activeInHierarchy()) return;
  for (const auto& component : go.components()) {
    auto* mr = dynamic_cast<MeshRenderer*>(component.get());
    if (!mr || !mr->enabled()) continue;
    auto* filter = go.GetComponent<MeshFilter>();
    if (!filter) continue;
    const Mesh* meshPtr = filter->sharedMesh().get();
    // A mesh asset that did not load shows as a unit box, so the gap is seen.
    if (!meshPtr && !filter->missingMeshPath().empty()) meshPtr = missingMesh.get();
    if (!meshPtr) continue;
    const Mesh& mesh = *meshPtr;
    const GpuMesh* gpu = meshes.Get(mesh);
    if (!gpu) continue;
    const Matrix4x4& model = go.transform().localToWorldMatrix();
    Vector3 centre = model.MultiplyPoint3x4(mesh.bounds().center);
    const auto& materials = mr->sharedMaterials();
    for (size_t s = 0; s < gpu->submeshes.size(); ++s) {
      if (gpu->submeshes[s].count == 0) continue;
      const Material* m = nullptr;
      if (!materials.empty()) {
        // Extra submeshes reuse the last material.
        const auto& shared = materials[std::min(s, materials.size() - 1)];
        if (shared) {
          // Items hold raw material pointers; this reference keeps the material alive if the scene
          // drops it before drawing ends.
          keepAlive.push_back(shared);
          m = shared.get();
        }
      }
      // Reached when the renderer has no materials or the chosen slot is null.
      if (!m) m = &fallbackMaterial;
      // Masking with 31 keeps the shift in range: layer 5 gives bit value 32, and layer 33 wraps
      // to the bit of layer 1.
      Item item{gpu, gpu->submeshes[s], m, model, {}, centre, 1u << (go.layer() & 31), IsTransparent(*m)};
      NormalMatrix(model, item.normal);
      items.push_back(item);
    }
  }
  for (Transform* child : go.transform().children()) Collect(child->gameObject());
}

void Renderer::Impl::CollectAll() {
  items.clear();
  keepAlive.clear();
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return;
  for (GameObject* root : engine->RootObjects()) Collect(*root);
}

// ---------------------------------------------------------------- lifetime

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {}

namespace {
// The renderer attached last; a later AttachTo simply replaces it.
Renderer* g_attached = nullptr;  // not owned
}  // namespace

Renderer* Renderer::Attached() { return g_attached; }

Renderer::~Renderer() {
  if (g_attached == this) g_attached = nullptr;
  // A renderer that was never attached has set no hooks. Otherwise they capture this object and
  // must not outlive it.
  if (!impl_->attached) return;
  Camera::SetRenderHook(nullptr);
  // The stored engine pointer is compared before it is followed, so an engine that is no longer
  // current is not touched.
  if (Engine::CurrentOrNull() == impl_->attached) impl_->attached->SetDrawHook(nullptr);
}

std::unique_ptr<Renderer> Renderer::Create() {
  // Without a current context glGetString returns null, which makes this a cheap test before any
  // other GL call.
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) {
    Debug::LogError("Renderer: no current OpenGL ES context; drawing is off");
    return nullptr;
  }
  std::unique_ptr<Renderer> r(new Renderer());
  if (!r->Init()) return nullptr;
  return r;
}

bool Renderer::Init() {
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (major < 3) {
    Debug::LogError(std::string("Renderer: OpenGL ES 3 is needed, the context offers ") +
                    reinterpret_cast<const char*>(glGetString(GL_VERSION)) + "; drawing is off");
    return false;
  }
  if (!impl_->lit.Build()) {
    Debug::LogError("Renderer: the lit shader cannot be built; drawing is off");
    return false;
  }
  GLint bound = 0;
  // Whatever framebuffer is bound at creation becomes the screen, so an offscreen context must
  // bind its own beforehand.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  defaultFramebuffer_ = static_cast<GLuint>(bound);
  impl_->fallbackMaterial.SetColor(Color(0.8f, 0.8f, 0.8f, 1.0f));
  return gl::CheckError("Renderer::Init");
}

void Renderer::AddPass(std::unique_ptr<RenderPass> pass) {
  if (pass) passes_.push_back(std::move(pass));
}

void Renderer::AttachTo(Engine& engine) {
  impl_->attached = &engine;
  g_attached = this;
  engine.SetDrawHook([this] { RenderFrame(Screen::width(), Screen::height()); });
  // Draws one camera outside the normal frame. It does not reset the statistics, so its draws add
  // to the current counts.
  Camera::SetRenderHook([this](Camera& camera) {
    impl_->CollectAll();
    DrawCamera(camera, Screen::width(), Screen::height());
    impl_->keepAlive.clear();
  });
}

void Renderer::Detach(Engine& engine) {
  g_attached = nullptr;
  engine.SetDrawHook(nullptr);
  Camera::SetRenderHook(nullptr);
}

// ---------------------------------------------------------------- frame

void Renderer::RenderFrame(int width, int height) {
  // Reset before the size check, so a frame with no area reports zeros instead of the previous
  // frame's numbers.
  stats_ = FrameStats();
  if (width <= 0 || height <= 0) return;
  impl_->CollectAll();
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
  // Clears ignore the viewport but obey the scissor rectangle and the depth mask, so both are set
  // to let the whole target be cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  // Whatever no camera covers stays black.
  glClearColor(0, 0, 0, 1);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (Camera* camera : Camera::allCameras()) DrawCamera(*camera, width, height);

  // A camera may have left its own render target and viewport bound, so the screen state is set
  // again for the overlays.
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one, so it accumulates coverage: 0.5 drawn over 0 gives 0.5, not
  // 0.25, and an alpha of 1 stays 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  RenderContext overlay;
  overlay.textures_ = &textures_;
  overlay.stats_ = &stats_;
  overlay.lighting = lighting_;
  overlay.targetWidth = overlay.viewportWidth = width;
  overlay.targetHeight = overlay.viewportHeight = height;
  for (auto& pass : passes_) pass->DrawOverlay(overlay, width, height);
  glDepthMask(GL_TRUE);
  impl_->keepAlive.clear();
  // On frames 300, 600 and so on, cached copies not requested since the previous trim are dropped.
  // This waits until drawing is over because items point at cached meshes.
  if (++impl_->frame % 300 == 0) {
    textures_.Trim();
    impl_->meshes.Trim();
  }
  gl::CheckError("Renderer::RenderFrame");
}

// Draws the collected items and the in-camera passes for one camera. The item list must already be
// filled; a target that cannot be made, or an empty viewport, skips the camera before it is
// counted.
void Renderer::DrawCamera(const Camera& camera, int screenWidth, int screenHeight) {
  int tw = screenWidth, th = screenHeight;
  RenderTexture* target = camera.targetTexture.get();
  if (target) {
    gl::Framebuffer& fb = textures_.TargetFor(*target);
    if (!fb) return;
    fb.Bind();
    tw = fb.width();
    th = fb.height();
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
  }
  float x0 = Mathf::Clamp01(camera.rect.xMin()), x1 = Mathf::Clamp01(camera.rect.xMax());
  float y0 = Mathf::Clamp01(camera.rect.yMin()), y1 = Mathf::Clamp01(camera.rect.yMax());
  int vx = Mathf::RoundToInt(x0 * tw), vy = Mathf::RoundToInt(y0 * th);
  // Edges are rounded, not sizes, so neighbouring views meet exactly: 10 pixels in thirds gives
  // edges 0, 3, 7 and 10, hence widths 3, 4 and 3 with no gap.
  int vw = Mathf::RoundToInt(x1 * tw) - vx, vh = Mathf::RoundToInt(y1 * th) - vy;
  if (vw <= 0 || vh <= 0) return;
  stats_.cameras++;

  RenderContext ctx;
  ctx.camera = &camera;
  ctx.textures_ = &textures_;
  ctx.stats_ = &stats_;
  ctx.lighting = lighting_;
  ctx.view = camera.worldToCameraMatrix();
  // The aspect comes from the camera's viewport rather than the full target, so a split view is
  // not stretched.
  ctx.projection = ProjectionFor(camera, static_cast<float>(vw) / vh);
  ctx.viewProjection = ctx.projection * ctx.view;
  ctx.targetWidth = tw;
  ctx.targetHeight = th;
  ctx.viewportX = vx;
  ctx.viewportY = vy;
  ctx.viewportWidth = vw;
  ctx.viewportHeight = vh;

  glViewport(vx, vy, vw, vh);
  // The viewport alone would not confine glClear; the scissor keeps this camera from wiping its
  // neighbours.
  glEnable(GL_SCISSOR_TEST);
  glScissor(vx, vy, vw, vh);
  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor: {
      Color c = camera.clearFlags == CameraClearFlags::Skybox ? kSkyColor : camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, c.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    // Keeps the colours already drawn, so this camera's objects layer on top whatever depth
    // earlier ones had.
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }

  // Split what this camera sees into opaque (grouped by material, then mesh)
  // and transparent (farthest first).
  auto& opaque = impl_->opaque;
  auto& transparent = impl_->transparent;
  opaque.clear();
  transparent.clear();
  Vector3 eye = camera.transform().position(), forward = camera.transform().forward();
  for (auto& item : impl_->items) {
    if (!(item.layerBit & camera.cullingMask)) continue;
    if (item.transparent) {
      // Depth along the view direction, not straight-line distance. It is recomputed for each
      // camera because the items are shared.
      item.sortKey = Vector3::Dot(item.centre - eye, forward);
      transparent.push_back(&item);
    } else {
      opaque.push_back(&item);
    }
  }
  // Pointer order has no meaning beyond putting equal materials and meshes side by side, which
  // saves rebinding; the depth test settles what is visible.
  std::sort(opaque.begin(), opaque.end(), [](const Impl::Item* a, const Impl::Item* b) {
    if (a->material != b->material) return a->material < b->material;
    return a->mesh < b->mesh;
  });
  // Stable, so items at equal depth keep their collection order instead of swapping between
  // frames.
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Impl::Item* a, const Impl::Item* b) { return a->sortKey > b->sortKey; });

  LitShader& lit = impl_->lit;
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  // Less-or-equal lets a surface drawn later at exactly the same depth still show.
  glDepthFunc(GL_LEQUAL);
  lit.Begin(ctx);
  auto draw = [&](const std::vector<const Impl::Item*>& list, bool blended) {
    // Starting from null makes the first item of each list bind its material and mesh; after that
    // only changes do.
    const Material* material = nullptr;
    const GpuMesh* mesh = nullptr;
    for (const Impl::Item* item : list) {
      if (item->material != material) {
        material = item->material;
        lit.SetMaterial(*material, textures_, !blended);
      }
      if (item->mesh != mesh) {
        mesh = item->mesh;
        mesh->vao.Bind();
      }
      lit.SetObject(item->model, item->normal);
      // The last argument is a byte offset into the bound index buffer: first = 36 becomes 144
      // with 4-byte indices.
      glDrawElements(
          GL_TRIANGLES, item->range.count, GL_UNSIGNED_INT,
          reinterpret_cast<const void*>(static_cast<uintptr_t>(item->range.first) * sizeof(uint32_t)));
      ctx.CountDraw(item->range.count / 3);
    }
  };
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  draw(opaque, false);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent items are still tested against opaque depth but write none, so they cannot hide
  // one another.
  glDepthMask(GL_FALSE);
  draw(transparent, true);
  // Unbinding keeps later index buffer binds from altering the last mesh's vertex array.
  glBindVertexArray(0);

  // Extra passes see the camera's depth buffer; they set their own blending.
  for (auto& pass : passes_) pass->DrawInCamera(ctx, camera);
  // Passes may leave depth writes off or the scissor on, and the next camera or the overlay should
  // not inherit that.
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  if (target && readBackTargets) ReadBack(*target);
}

// ---------------------------------------------------------------- read-back

namespace {
// Reads from whichever framebuffer is bound, so callers bind theirs first. Rows arrive bottom
// first.
std::shared_ptr<Texture2D> ReadBound(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  std::vector<Color32> pixels(static_cast<size_t>(width) * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL errors stay pending until queried, so one raised earlier also rejects this read.
  if (!gl::CheckError("ReadPixels")) return nullptr;
  auto texture = std::make_shared<Texture2D>(width, height);
  texture->SetPixels32(std::move(pixels));
  texture->Apply();
  return texture;
}
}  // namespace

std::shared_ptr<Texture2D> Renderer::ReadPixels(int width, int height) {
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
  return ReadBound(width, height);
}

// Copies a render texture's GPU pixels into its CPU contents. On failure the old contents stay,
// and once its framebuffer has been bound the default one is bound again either way.
bool Renderer::ReadBack(RenderTexture& target) {
  gl::Framebuffer& fb = textures_.TargetFor(target);
  if (!fb) return false;
  fb.Bind();
  auto contents = ReadBound(fb.width(), fb.height());
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer_);
  if (!contents) return false;
  target.contents = std::move(contents);
  return true;
}

bool SaveScreenshot(Renderer& renderer, int width, int height, const std::string& pngPath) {
  renderer.RenderFrame(width, height);
  auto pixels = renderer.ReadPixels(width, height);
  if (!pixels) {
    Debug::LogError("Screenshot: cannot read the frame back");
    return false;
  }
  std::vector<uint8_t> png = pixels->EncodeToPNG();
  // An empty encoding never opens the file, so an existing image is not truncated.
  FILE* file = png.empty() ? nullptr : std::fopen(pngPath.c_str(), "wb");
  bool ok = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // Buffered data may reach the disk only at close, so a failing fclose counts as a failed write.
  // It comes first in the condition so that the file is closed even after a short write.
  if (file) ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    Debug::LogError("Screenshot: cannot write '" + pngPath + "'");
    return false;
  }
  return true;
}

}  // namespace engine::render
