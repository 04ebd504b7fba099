// The renderer's interface pass: the canvases' quads over the scene, one draw call per batch.
#include "platform/backend/sdl/GlRendererImpl.h"

#include "platform/scene/Engine.h"

namespace platform {

void GlRenderer::Impl::DrawWidgets(Engine& engine, int width, int height) {
  // The toolkit sees the canvases of the current engine.
  if (!Engine::HasCurrent() || &Engine::Current() != &engine) return;
  // After the scene: laying the interface's text out may grow atlases the labels drew with.
  BuildWidgetDrawList(widgetList);
  const gl::WidgetPainter::Counts counts =
      widgets.Draw(widgetList, glm::vec2(engine.Input().ScreenSize()), {width, height}, textures, fonts, samplers);
  stats.widgetDrawCalls = counts.drawCalls;
  stats.widgetQuads = counts.quads;
  stats.drawCalls += counts.drawCalls;
}

}  // namespace platform
