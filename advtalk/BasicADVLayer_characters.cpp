// BasicADVLayer's character registration, character objects, backgrounds and images. Until the character
// settings reader and the game's images join the talk layer, these calls do nothing: objects they hand
// out draw nothing and images are null.
#include "advtalk/BasicADVLayer.h"
#include "advtalk/draw_objects.h"

void BasicADVLayer::regChara(std::string_view, std::string_view, std::string_view) {}

void BasicADVLayer::drawBG(int) {}

DrawObjectPtr BasicADVLayer::drawImage(int, std::string_view, const CADVPoint&, const CADVRect&, bool) {
  return MakeNullDrawObject();
}

void* BasicADVLayer::CreateImage(std::string_view) { return nullptr; }

// Cached images live until the talk manager releases them.
void BasicADVLayer::ReleaseImage(void*) {}

void BasicADVLayer::createCache(std::string_view path) { CreateImage(path); }

DrawObjectPtr BasicADVLayer::getCharDrawObjByPos(std::optional<int>) { return MakeNullDrawObject(); }

DrawObjectPtr BasicADVLayer::CreateCharaObject(int, const CADVPoint&, bool) { return nullptr; }
