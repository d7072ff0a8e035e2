/*
 * Links each resource kind's name to its static creator, which builds the object from a property
 * node.
 */
#include "platform/graphics/GraphicsClasses.h"

#include "core/properties/ObjectFactory.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Xmlfile.h"

void RegisterGraphicsClasses() {
  RegisterFactoryClass("Image", &Image::Create);
  RegisterFactoryClass("Font", &Font::Create);
  RegisterFactoryClass("Xmlfile", &Xmlfile::Create);
}
