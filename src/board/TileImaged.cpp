/*
 * Gives a picture tile its materials by one of two routes. With a prepared InitMaterial,
 * SetInitMaterial puts a body and that face into the renderer's slots; without one, Init may cut
 * the face on the material that OnCreate stored.
 */
#include "board/TileImaged.h"

#include "board/TileImagedStyle.h"

namespace Velonti::Mosaro {

void TileImaged::OnCreate() {
  Tile::OnCreate();
  platform::Renderer* renderer = cachedRender.Get();
  if (!renderer) return;
  const auto& own = renderer->MaterialCount() > 0 ? renderer->Materials() : renderer->SharedMaterials();
  if (!own.empty()) mainMaterial = own[0];
  if (own.size() > 1) secondaryMaterial = own[1];
}

void TileImaged::Init() {
  Tile::Init();
  if (InitMaterial) return;
  const auto* style = dynamic_cast<const TileImagedStyle*>(Style.Get());
  if (!style || !style->ReplaceUVs || !mainMaterial) return;
  // TargetID is read from the style at this moment, so it must already hold this tile's face id.
  TileImagedStyle::ApplyAtlasFace(*mainMaterial, style->TargetID.value_or(0));
}

void TileImaged::SetInitMaterial() {
  platform::Renderer* renderer = cachedRender.Get();
  if (!renderer) return;
  if (!InitMaterials.empty()) {
    Tile::SetInitMaterial();
    return;
  }
  if (!InitMaterial) {
    // The face is cut in place on the renderer's own materials.
    ClearOwnEmission();
    return;
  }
  platform::MaterialPtr body = TopMaterial;
  // The body falls back to the material now in slot 0, which has to be read before
  // SetSharedMaterials replaces the list.
  if (!body && !renderer->SharedMaterials().empty()) body = renderer->SharedMaterials().front();
  renderer->SetSharedMaterials({body, InitMaterial});
}

void TileImaged::OnDestroy() {
  secondaryMaterial.reset();
  Tile::OnDestroy();
}

}  // namespace Velonti::Mosaro
