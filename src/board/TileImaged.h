#pragma once
// A tile with a picture face: body material in renderer slot 0, face material in slot 1.
#include "board/Tile.h"

namespace Velonti::Mosaro {

class TileImaged : public Tile {
 public:
  static constexpr const char* kTypeName = "TileImaged";

  // The body material shown in slot 0 while InitMaterial sits in slot 1.
  platform::MaterialPtr TopMaterial;

  void OnCreate() override;
  // Without a prepared face material and with ReplaceUVs set, cuts face TargetID out of the
  // atlas on the main material.
  void Init() override;
  void SetInitMaterial() override;
  void OnDestroy() override;

  const platform::MaterialPtr& SecondaryMaterial() const { return secondaryMaterial; }

 protected:
  platform::MaterialPtr secondaryMaterial;
};

}  // namespace Velonti::Mosaro
