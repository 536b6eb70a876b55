// How wide glyphs are, for laying text out. UI text asks the process-wide
// metrics when a font back end has installed them, and falls back to its own
// estimate otherwise (see engine/ui/rich_text.h).
#pragma once

#include <memory>

namespace engine {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // Horizontal advance of one character at a font size (pixel height of a line).
  virtual float Advance(char32_t codePoint, float fontSize) const = 0;
};

namespace Fonts {
// The metrics text layout uses now, or nullptr for the built-in estimate.
const FontMetrics* metrics();
// Installs (or with nullptr removes) the metrics; main thread only.
void SetMetrics(std::shared_ptr<const FontMetrics> metrics);
}  // namespace Fonts

}  // namespace engine
