// The renderer's picture pass: the sprite renderers a camera sees, back to front, alpha blended,
// runs of one texture in one draw call.
#include "platform/backend/sdl/GlRendererImpl.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>

#include "platform/render/Renderer.h"

namespace platform {

// Works in three steps: one SpriteDraw per picture the camera sees, a sort from far to near, then
// the draws. The depth order decides what may share a draw call, because blending depends on what
// is already behind.
void GlRenderer::Impl::DrawSprites(const Camera& camera, const glm::mat4& viewProjection) {
  sprites.clear();
  // The new pictures a camera sees are read together.
  std::vector<const Texture*> pictures;
  // Done before the main loop, whose Get calls would otherwise decode new pictures one after
  // another. Repeated textures are harmless, since Preload drops them.
  for (SpriteRenderer* renderer : scene.spriteRenderers) {
    if (renderer->sprite.texture && SeenBy(camera, renderer->Object())) pictures.push_back(renderer->sprite.texture.get());
  }
  textures.Preload(pictures);
  const glm::vec3 eye = camera.Object().Position();
  const glm::vec3 forward = camera.Forward();
  for (SpriteRenderer* renderer : scene.spriteRenderers) {
    if (!SeenBy(camera, renderer->Object())) continue;
    const Sprite& picture = renderer->sprite;
    const Texture* texture = picture.texture.get();
    glm::vec2 size = picture.rectSize;
    glm::vec2 position = picture.rectPosition;
    const glm::vec2 textureSize = texture ? glm::vec2(static_cast<float>(texture->Width()), static_cast<float>(texture->Height()))
                                          : glm::vec2(0.0f);
    // A sprite without a rectangle shows its whole texture.
    if ((size.x <= 0.0f || size.y <= 0.0f) && textureSize.x > 0.0f && textureSize.y > 0.0f) {
      size = textureSize;
      position = glm::vec2(0.0f);
    }
    // Reached with no size only when there is neither a rectangle nor a texture. A rectangle
    // without a texture is still drawn, with the white texture from Get.
    if (size.x <= 0.0f || size.y <= 0.0f) continue;

    SpriteDraw draw;
    const glm::mat4 world = renderer->Object().LocalToWorld();
    // Distance along the view direction, not straight to the eye: with the eye at the origin
    // looking along (0, 0, 1), a picture at (3, 0, 4) has depth 4, not 5.
    draw.depth = glm::dot(glm::vec3(world[3]) - eye, forward);
    draw.texture = textures.Get(texture);
    draw.instance.model = glm::scale(world, glm::vec3(size / kSpritePixelsPerUnit, 1.0f));
    glm::vec2 uvScale(1.0f);
    glm::vec2 uvOffset(0.0f);
    if (textureSize.x > 0.0f && textureSize.y > 0.0f) {
      // A 64 by 32 rectangle at (64, 0) in a 256 by 128 texture gives scale (0.25, 0.25) and
      // offset (0.25, 0).
      uvScale = size / textureSize;
      uvOffset = position / textureSize;
    }
    if (renderer->flipX) {
      // Starts at the far edge and runs backwards over the same span: offset 0.5 with scale 0.25
      // becomes 0.75 with -0.25. The offset must move before the scale changes sign.
      uvOffset.x += uvScale.x;
      uvScale.x = -uvScale.x;
    }
    if (renderer->flipY) {
      uvOffset.y += uvScale.y;
      uvScale.y = -uvScale.y;
    }
    draw.instance.uvTransform = glm::vec4(uvScale, uvOffset);
    draw.instance.color = renderer->color;
    sprites.push_back(draw);
  }
  if (sprites.empty()) return;
  // Back to front; equal distances keep the scene's order.
  std::stable_sort(sprites.begin(), sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) { return a.depth > b.depth; });

  GpuMesh* quad = Mesh("quad");
  const GLsizei count = BeginQuadPass(*quad, sprite, spriteViewProjection, viewProjection);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 leaves 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Pictures show from both sides, and a mirroring object scale cannot make them vanish.
  glDisable(GL_CULL_FACE);

  if (instancing) {
    uploads.clear();
    for (const SpriteDraw& draw : sprites) uploads.push_back(draw.instance);
    Upload(uploads);
  }
  // Runs of pictures with the same texture go together, keeping the back-to-front order.
  for (size_t begin = 0; begin < sprites.size();) {
    // Only neighbours are joined: textures A, A, B, A take three draws, as moving the last A
    // forward would break the depth order. Without instancing every run is one picture.
    size_t end = begin + 1;
    if (instancing) {
      while (end < sprites.size() && sprites[end].texture == sprites[begin].texture) ++end;
    }
    glBindTexture(GL_TEXTURE_2D, sprites[begin].texture);
    if (instancing) {
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
      // Uploads were filled in the order of sprites, so begin indexes both and gives the byte
      // offset of the run's first instance.
      quad->UseInstanceBuffer(begin * sizeof(gl::GlInstance));
      glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(end - begin));
    } else {
      quad->UseConstants(sprites[begin].instance);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    Count(static_cast<int>(end - begin));
    begin = end;
  }
  glDepthMask(GL_TRUE);
}

}  // namespace platform
