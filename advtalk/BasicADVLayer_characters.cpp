// BasicADVLayer's character registration, character objects, backgrounds and images: the calls the
// character settings reader and the image cache fill. Here they do nothing: the objects they hand out draw
// nothing and are not listed, images are null, and a slot gives no character object.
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
