// The world pass of the scene renderer: world objects under the world camera.

#include "engine/render/SceneRenderer.h"

namespace engine::render {

void SceneRenderer::DrawWorld(RenderTarget& /*target*/) {}

void SceneRenderer::DrawWorldOverlay(RenderTarget& /*target*/) {}

}  // namespace engine::render
