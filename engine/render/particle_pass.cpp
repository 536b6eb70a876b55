/*
 * Draws particle systems as quads that face the camera, and finds out which systems a camera
 * shows. For each camera DrawInCamera takes the sorted list from Visible, has AddBillboards turn
 * each system into quads in the shared batcher_, and flushes that through drawer_ whenever the
 * blending changes. The batcher is cleared before each group, so nothing carries over between
 * cameras.
 */
#include "engine/render/particle_pass.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/particle_system.h"
#include "engine/texture.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"

namespace engine::render {

std::shared_ptr<Texture2D> MakeParticleDot() {
  // A white dot that fades out towards its rim.
  const int n = 64;
  auto dot = std::make_shared<Texture2D>(n, n);
  dot->SetName("particle dot");
  std::vector<Color32> pixels(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres mapped to -1..1: x = 31 gives 31.5 / 64 * 2 - 1 = -0.016. Beyond the unit
      // circle the clamp makes alpha 0, so the quad's corners do not show.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
      float a = Mathf::Clamp01(1 - std::sqrt(dx * dx + dy * dy));
      // The square root keeps the middle fuller: half way to the rim alpha is 0.71 (180), not 0.5.
      pixels[static_cast<size_t>(y) * n + x] =
          Color32(255, 255, 255, static_cast<uint8_t>(std::lround(std::sqrt(a) * 255)));
    }
  dot->SetPixels32(std::move(pixels));
  dot->Apply();
  return dot;
}

void AddParticleQuads(const ParticleSystem& ps, Vector3 right, Vector3 up, float sizeScale, float alpha,
                      const Texture* texture, UiBatcher& out) {
  for (const Particle& p : ps.particles()) {
    Vector3 c = ps.WorldPosition(p);
    float half = ps.WorldSize(p) * sizeScale * 0.5f;
    Vector3 r = right, u = up;
    if (p.rotation != 0) {
      // Degrees, clockwise as seen with `right` to the right: at 90, cs is 0 and sn is -1, so the
      // quad's up turns to `right`.
      float a = -p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
      r = right * cs + up * sn;
      u = up * cs - right * sn;
    }
    r *= half;
    u *= half;
    Vector3 corners[4] = {c - r - u, c - r + u, c + r + u, c + r - u};
    Color color = p.color;
    color.a *= alpha;
    out.AddQuad(corners, Rect(0, 0, 1, 1), color, texture);
  }
}

ParticlePass::ParticlePass() : dot_(MakeParticleDot()) {}

const Canvas* ParticlePass::ScreenCanvasOf(const ParticleSystem& ps) {
  for (const Transform* t = &ps.transform(); t; t = t->parent())
    for (const auto& component : t->gameObject().components()) {
      const auto* canvas = dynamic_cast<const Canvas*>(component.get());
      // A disabled canvas is passed over and the walk goes on; the first enabled one decides, even
      // when that means nullptr.
      if (!canvas || !canvas->enabled()) continue;
      return canvas->rootCanvas()->isScreenSpace() ? canvas : nullptr;
    }
  return nullptr;
}

std::vector<const ParticleSystem*> ParticlePass::Visible(const Camera& camera) {
  std::vector<std::pair<float, const ParticleSystem*>> found;
  Vector3 eye = camera.transform().position(), forward = camera.transform().forward();
  for (const ParticleSystem* ps : ParticleSystem::All()) {
    if (ps->particles().empty() || !ps->isActiveAndEnabled()) continue;
    if (!(camera.cullingMask & (1u << (ps->gameObject().layer() & 31)))) continue;
    if (ScreenCanvasOf(*ps)) continue;
    // Distance along the view direction of the system's own position, so systems are ordered as
    // wholes and not particle by particle.
    found.push_back({Vector3::Dot(ps->transform().position() - eye, forward), ps});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<const ParticleSystem*> out;
  for (auto& f : found) out.push_back(f.second);
  return out;
}

void ParticlePass::AddBillboards(const ParticleSystem& ps, const Camera& camera, UiBatcher& out) const {
  const Texture* texture = ps.renderer.texture ? static_cast<const Texture*>(ps.renderer.texture.get())
                                               : static_cast<const Texture*>(dot_.get());
  AddParticleQuads(ps, camera.transform().right(), camera.transform().up(), 1, 1, texture, out);
}

void ParticlePass::DrawInCamera(RenderContext& ctx, const Camera& camera) {
  std::vector<const ParticleSystem*> systems = Visible(camera);
  if (systems.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Particles are hidden by what is in front of them but do not hide each other. The mask stays
  // off on return; DrawCamera turns it on again after the passes.
  glDepthMask(GL_FALSE);
  PixelRect viewport{ctx.viewportX, ctx.viewportY, ctx.viewportWidth, ctx.viewportHeight};
  // Neighbouring systems with the same blending share draws.
  size_t i = 0;
  // Merging stops at each change of blending, so the farthest-first order holds: alpha, alpha,
  // additive, alpha makes three draws.
  while (i < systems.size()) {
    bool additive = systems[i]->renderer.additive;
    batcher_.Clear();
    for (; i < systems.size() && systems[i]->renderer.additive == additive; ++i)
      AddBillboards(*systems[i], camera, batcher_);
    drawer_.Draw(ctx, batcher_, ctx.viewProjection, viewport,
                 additive ? QuadDrawer::Blend::Additive : QuadDrawer::Blend::Alpha);
  }
}

}  // namespace engine::render
