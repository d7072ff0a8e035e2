/*
 * Checks how images, fonts and XML files are built from property nodes, loaded from disk or
 * scrambled storage, reset, and compared for sharing. Most tests write files into a temporary
 * current folder, make a resource from key and value pairs, load it and compare its surface with
 * the reference pixels. A failed load still counts as loaded, so success is read from HasError and
 * Use. The archive instance, the default storage mode and the object factory are global, so the
 * fixture puts them back around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/crypto/Scramble.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "platform/PlatformClasses.h"
#include "platform/graphics/BitmapFont.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/JpegLoader.h"
#include "platform/graphics/PngLoader.h"
#include "platform/graphics/Xmlfile.h"
#include "tests/platform/graphics/GraphicsFixtures.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

using namespace imagefixtures;

namespace {

// Resource nodes name files relative to the current folder, as the game does; each test
// runs in a folder of its own holding copies of the fixtures it names. No media
// archive exists unless a test makes one.
class ImageResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MediaArchive::ReleaseInstance();
    // Lets the object factory create resources by the kind named in a node, which the sharing test
    // relies on.
    RegisterPlatformClasses();
  }
  void TearDown() override {
    MediaArchive::ReleaseInstance();
    // A test that creates an archive changes this global mode, and the next test would inherit it.
    DefaultStorageMode = kStorageScrambledArchive;
    ObjectFactory::ReleaseInstance();
  }

  // Copies the fixture into the test's folder under `as` (its own name when empty).
  void Copy(const std::string& fixture, const std::string& as = "") {
    // The target name is relative, so the copy lands in the test's own current folder.
    std::filesystem::copy_file(Path(fixture), as.empty() ? fixture : as,
                               std::filesystem::copy_options::overwrite_existing);
  }
  void WriteScrambled(const std::string& name, std::string bytes) {
    // Scrambles in place, which is why the bytes are taken by value. The stored file carries the
    // suffix ".!" after its full name.
    ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    WriteFile(name + ".!", bytes);
  }

  // The order of these two members matters: folder_ is initialised from dir_ and, being destroyed
  // in reverse order, is gone before dir_ is.
  TempDir dir_;
  ScopedCurrentFolder folder_{dir_.Path()};
};

Ref<PropertyNode> Node(const std::string& kind,
                       const std::vector<std::pair<std::string, std::string>>& keys) {
  Ref<PropertyNode> node(new PropertyNode("X", kind));
  // Values are added as untyped text, so turning them into numbers, colours or flags is left to
  // the resource that reads them.
  for (const auto& [key, value] : keys) node->Add(new PropertyValue(key, value, Typing::Untyped));
  return node;
}

template <typename Kind>
Ref<Kind> Loaded(const std::vector<std::pair<std::string, std::string>>& keys) {
  // The node is held in a variable of its own so that it lives through both construction and
  // loading.
  Ref<PropertyNode> node = Node("", keys);
  Ref<Kind> resource(new Kind(node.get()));
  resource->Load();
  // Expected of failed loads too; callers test HasError for the outcome.
  EXPECT_TRUE(resource->IsLoaded());
  return resource;
}

}  // namespace

TEST_F(ImageResourceTest, LoadsPngAndJpegPicturesFromDisk) {
  Copy("rgba8.png", "picture.png");
  Copy("baseline.jpg", "photo.jpg");
  Ref<Image> png =
      Loaded<Image>({{"file", "Picture.PNG"}, {"usealphachannel", "false"}, {"nrofframes", "3"}});
  ASSERT_FALSE(png->HasError());
  auto* surface = ObjectCast<Surface32>(png->Use());
  ASSERT_NE(surface, nullptr);
  // The alpha bytes are kept although the alpha channel is switched off; that key changes the
  // surface's flag, not its pixels.
  EXPECT_EQ(Pixels(surface), ExpectedPixels("rgba8"));
  EXPECT_FALSE(surface->UsesAlpha());
  EXPECT_EQ(surface->GetFrameCount(), 3);
  EXPECT_TRUE(surface->IsChanged());

  Ref<Image> jpeg = Loaded<Image>({{"file", "photo.jpg"}});
  ASSERT_NE(jpeg->Use(), nullptr);
  EXPECT_EQ(Pixels(jpeg->GetSurface()), ExpectedPixels("baseline"));
  EXPECT_TRUE(jpeg->GetSurface()->UsesAlpha());

  png->Reset();
  EXPECT_EQ(png->Use(), nullptr);
  EXPECT_FALSE(png->IsLoaded());
}

TEST_F(ImageResourceTest, PicturesThatCannotBeReadFailTheirLoad) {
  // Shorter than the four bytes a PNG signature check needs.
  WriteFile("short.png", "\x89PN");
  WriteFile("text.png", "not a picture at all");
  const std::string png = ReadFile(Path("rgba8.png"));
  WriteFile("cut.png", png.substr(0, png.size() / 2));
  // Covers no name, no file, too few bytes, foreign content and a real picture cut in half.
  for (const char* file : {"", "missing.png", "short.png", "text.png", "cut.png"}) {
    Ref<Image> image = Loaded<Image>({{"file", file}});
    EXPECT_TRUE(image->HasError()) << file;
    EXPECT_EQ(image->Use(), nullptr) << file;
  }
  EXPECT_FALSE(IsPngFile("short.png"));
  EXPECT_FALSE(IsPngFile("missing.png"));
  EXPECT_EQ(LoadPngFile("cut.png"), nullptr);
  // The loaders called directly report failure by returning null, also for a null buffer of size
  // 0.
  EXPECT_EQ(LoadJpeg("text.png", true), nullptr);
  EXPECT_EQ(DecodeJpeg(0, nullptr), nullptr);
}

TEST_F(ImageResourceTest, MaskOnlyImageIsItsColourWithTheMasksRedAsOpacity) {
  Copy("grey8.png", "mask.png");
  Ref<Image> image = Loaded<Image>({{"mask", "mask.png"}, {"color", "#ff8040"}});
  ASSERT_FALSE(image->HasError());
  EXPECT_TRUE(image->IsOnlyMask());
  // With no picture of its own, the image reports the mask as its file and leaves the mask name
  // empty.
  EXPECT_EQ(image->File(), "mask.png");
  EXPECT_EQ(image->GetMaskName(), "");
  std::vector<uint32_t> expected;
  // A grey picture has the same value in red, green and blue, so the low byte serves for red: grey
  // 0x7F gives 0x7FFF8040.
  for (uint32_t grey : ExpectedPixels("grey8")) expected.push_back((grey & 0xFF) << 24 | 0xFF8040);
  EXPECT_EQ(Pixels(image->GetSurface()), expected);
}

TEST_F(ImageResourceTest, MaskPictureReplacesTheAlphaOrLeavesItWhenMissing) {
  Copy("rgba8.png", "picture.png");
  Copy("grey8.png", "mask.png");
  Ref<Image> masked = Loaded<Image>({{"file", "picture.png"}, {"mask", "mask.png"}});
  ASSERT_FALSE(masked->HasError());
  EXPECT_FALSE(masked->IsOnlyMask());
  EXPECT_EQ(masked->GetMaskName(), "mask.png");
  const std::vector<uint32_t> colours = ExpectedPixels("rgba8");
  const std::vector<uint32_t> greys = ExpectedPixels("grey8");
  std::vector<uint32_t> expected;
  for (size_t i = 0; i < colours.size(); ++i) {
    // Both fixtures have the same size, so equal indices mean the same position. Colour 0x280A141E
    // with grey 0x7F becomes 0x7F0A141E.
    expected.push_back((colours[i] & 0xFFFFFF) | (greys[i] & 0xFF) << 24);
  }
  EXPECT_EQ(Pixels(masked->GetSurface()), expected);

  // A missing mask is no error, unlike a missing picture: the picture's own alpha stays.
  Ref<Image> unmasked = Loaded<Image>({{"file", "picture.png"}, {"mask", "missing.png"}});
  ASSERT_FALSE(unmasked->HasError());
  EXPECT_EQ(Pixels(unmasked->GetSurface()), colours);
}

TEST_F(ImageResourceTest, WithoutTheArchiveEveryPictureIsAPlainDiskFile) {
  Copy("rgb8.png", "picture.png");
  // With no archive instance, the storage named by the key is passed over and the plain file is
  // read, so each of these has to load.
  for (const char* archive : {"zip", "encryptzip", "encryptfile", "file"}) {
    Ref<Image> image = Loaded<Image>({{"file", "picture.png"}, {"archive", archive}});
    EXPECT_FALSE(image->HasError()) << archive;
  }
  MediaArchive::Create("", kStoragePlainDisk);  // no media.dat here: plain disk mode
  Ref<Image> image = Loaded<Image>({{"file", "picture.png"}, {"archive", "encryptzip"}});
  EXPECT_FALSE(image->HasError());
}

TEST_F(ImageResourceTest, FontReadsPictureAndDescriptionFromTheSameScrambledStorage) {
  // Picture and description are both stored scrambled, and the encryptfile key below has to lead
  // to both.
  WriteScrambled("font.png", ReadFile(Path("grey8.png")));
  WriteScrambled("font.xml", R"(<font><Node id="charsetinfo" spacewidth="3"/>
    <Vector id="charset"><Glyph id="A" x="0" y="0" w="4" h="7" width="5"/></Vector></font>)");
  // Plain copies that must not be read.
  Copy("rgba8.png", "font.png");
  // Has no glyphs, so reading this one by mistake fails the glyph check below.
  WriteFile("font.xml", "<font/>");
  // The default mode names archive members (of an archive that does not exist): the
  // font's own mode must reach the description's reader without the default changing.
  MediaArchive::Create("none.zip", kStoragePlainArchive);
  Ref<Font> font = Loaded<Font>({{"mask", "font.png"},
                                 {"color", "0x00ff00"},
                                 {"format", "font.xml"},
                                 {"archive", "encryptfile"},
                                 {"size", "12"}});
  ASSERT_FALSE(font->HasError());
  EXPECT_EQ(DefaultStorageMode.load(), kStoragePlainArchive);
  auto* face = ObjectCast<BitmapFont>(font->Use());
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->IsMask());
  EXPECT_TRUE(face->HasGlyph(u'A'));
  EXPECT_EQ(face->GetSpaceWidth(), 3);
  // A mask font takes the colour it is asked for, while a font with its own picture returns the
  // colour from its key, as the next test shows.
  EXPECT_EQ(face->GetTextColor(0x123456), 0x123456);
  // Pixel (1, 0) is entry 1 of the reference list, its grey value serving as alpha over the key's
  // green.
  EXPECT_EQ(PixelAt(face->GetImage(), 1, 0), (ExpectedPixels("grey8")[1] & 0xFF) << 24 | 0x00FF00);
  EXPECT_NE(font->ToString().find("Font Size: 12; Attached File: ; Format File: font.xml; "),
            std::string::npos);
}

TEST_F(ImageResourceTest, FontFailsWithoutFormatOrPictureButNotWithoutDescription) {
  Copy("rgba8.png", "face.png");
  // The picture exists here, so the missing format key alone causes the error.
  Ref<Font> noFormat = Loaded<Font>({{"file", "face.png"}});
  EXPECT_TRUE(noFormat->HasError());
  EXPECT_EQ(noFormat->Use(), nullptr);
  Ref<Font> noPicture = Loaded<Font>({{"file", "missing.png"}, {"format", "face.xml"}});
  EXPECT_TRUE(noPicture->HasError());
  EXPECT_EQ(noPicture->Use(), nullptr);

  Ref<Font> noDescription =
      Loaded<Font>({{"file", "face.png"}, {"format", "missing.xml"}, {"color", "#80ff0000"}});
  ASSERT_FALSE(noDescription->HasError());
  auto* face = ObjectCast<BitmapFont>(noDescription->Use());
  ASSERT_NE(face, nullptr);
  EXPECT_FALSE(face->IsMask());
  // The face exists without glyphs, so text measures 0 wide instead of failing.
  EXPECT_EQ(face->Glyphs().GlyphCount(), 0u);
  // 0x80FF0000 doesn't fit a positive int32_t; the cast gives the negative number with the same
  // bits.
  EXPECT_EQ(face->GetTextColor(0x123456), static_cast<int32_t>(0x80FF0000));
  EXPECT_EQ(face->MeasureText(u"abc", 0, BitmapFont::kToEnd, true), 0);
  noDescription->Reset();
  EXPECT_EQ(noDescription->Use(), nullptr);
  EXPECT_EQ(noDescription->GetSurface(), nullptr);
}

// What Prepare reads is what the next load publishes: the files may be gone by then.
// Reset drops a picture prepared but not taken, and a prepared failure stays a failure.
TEST_F(ImageResourceTest, LoadPublishesWhatPrepareReadUntilReset) {
  Copy("rgba8.png", "picture.png");
  Copy("grey8.png", "face.png");
  WriteFile("face.xml",
            R"(<font><Vector id="charset"><Glyph id="A" w="4" h="7"/></Vector></font>)");
  // The first 60 bytes keep the signature and the header chunk, which end at byte 33, but not the
  // whole picture.
  WriteFile("cut.png", ReadFile(Path("rgba8.png")).substr(0, 60));
  Ref<PropertyNode> pictureNode = Node("", {{"file", "picture.png"}, {"nrofframes", "2"}});
  Ref<Image> image(new Image(pictureNode.get()));
  Ref<PropertyNode> fontNode = Node("", {{"file", "face.png"}, {"format", "face.xml"}});
  Ref<Font> font(new Font(fontNode.get()));
  Ref<PropertyNode> cutNode = Node("", {{"file", "cut.png"}});
  Ref<Image> cut(new Image(cutNode.get()));
  // The casts give the list one element type, as the three pointers differ.
  for (Resource* resource :
       {static_cast<Resource*>(image.get()), static_cast<Resource*>(font.get()),
        static_cast<Resource*>(cut.get())}) {
    resource->Prepare();
    // Prepare only reads; the resource does not count as loaded until Load takes the result.
    EXPECT_FALSE(resource->IsLoaded());
  }
  for (const char* file : {"picture.png", "face.png", "face.xml", "cut.png"}) {
    // With the files gone, the loads below can succeed only from what Prepare kept.
    std::filesystem::remove(file);
  }
  image->Load();
  ASSERT_NE(image->GetSurface(), nullptr);
  EXPECT_EQ(Pixels(image->GetSurface()), ExpectedPixels("rgba8"));
  EXPECT_EQ(image->GetSurface()->GetFrameCount(), 2);
  font->Load();
  ASSERT_NE(font->GetFont(), nullptr);
  EXPECT_TRUE(font->GetFont()->HasGlyph(u'A'));
  EXPECT_EQ(Pixels(font->GetSurface()), ExpectedPixels("grey8"));
  cut->Load();
  // The failure found while preparing is kept and comes out at the load.
  EXPECT_TRUE(cut->HasError());
  EXPECT_EQ(cut->Use(), nullptr);

  // A load that took its picture is not prepared again; after Reset the files are read
  // anew, and they are gone.
  image->Prepare();
  image->Reset();
  // Reads the disk again because Reset emptied the image, and so finds nothing.
  image->Prepare();
  image->Load();
  EXPECT_TRUE(image->HasError());
  font->Reset();
  // No Prepare comes first here, so Load itself has to look for the files.
  font->Load();
  EXPECT_TRUE(font->HasError());
}

TEST_F(ImageResourceTest, ResourcesAreSharedOnlyWithTheSameClassAndSettings) {
  using Keys = std::vector<std::pair<std::string, std::string>>;
  // The settings the cases are measured against. Each refused image case differs from them in one
  // key, and the first font case only in its class.
  const Keys image = {{"file", "a.png"}, {"color", "5"}, {"mask", "m.png"}};
  struct Case {
    const char* what;
    const char* kind;
    Keys keys;
    bool shared;
  } cases[] = {
      {"same keys", "Image", image, true},
      {"same file, other letter case",
       "Image",
       {{"file", "A.PNG"}, {"color", "5"}, {"mask", "m.png"}},
       true},
      {"other colour", "Image", {{"file", "a.png"}, {"color", "6"}, {"mask", "m.png"}}, false},
      {"other mask", "Image", {{"file", "a.png"}, {"color", "5"}, {"mask", "n.png"}}, false},
      {"no alpha use",
       "Image",
       {{"file", "a.png"}, {"color", "5"}, {"mask", "m.png"}, {"usealphachannel", "false"}},
       false},
      {"other frames",
       "Image",
       {{"file", "a.png"}, {"color", "5"}, {"mask", "m.png"}, {"nrofframes", "4"}},
       false},
      {"other storage",
       "Image",
       {{"file", "a.png"}, {"color", "5"}, {"mask", "m.png"}, {"archive", "zip"}},
       false},
      {"a font of the file", "Font", image, false},
      {"a font with a format",
       "Font",
       {{"file", "a.png"}, {"color", "5"}, {"mask", "m.png"}, {"format", "a.xml"}},
       false},
      {"an xml file", "Xmlfile", {{"file", "a.png"}}, false},
  };
  Ref<PropertyNode> firstNode = Node("Image", image);
  // Created through the factory, so the node's kind decides the class.
  Ref<Object> first(ObjectFactory::Instance()->Create(firstNode.get()));
  auto* firstImage = ObjectCast<Image>(first.get());
  ASSERT_NE(firstImage, nullptr);
  for (const Case& c : cases) {
    Ref<PropertyNode> node = Node(c.kind, c.keys);
    Ref<Object> other(ObjectFactory::Instance()->Create(node.get()));
    auto* resource = ObjectCast<Resource>(other.get());
    ASSERT_NE(resource, nullptr) << c.what;
    EXPECT_EQ(firstImage->MatchesFile(resource), c.shared) << c.what;
    // Asked both ways round, since the answer must not depend on which resource was there first.
    EXPECT_EQ(resource->MatchesFile(firstImage), c.shared) << c.what;
  }

  const Keys font = {{"file", "f.png"}, {"format", "f.xml"}, {"attached", "x"}};
  // The temporary node lives until the end of this statement, so it outlasts the constructor but
  // not the font.
  Ref<Font> a(new Font(Node("Font", font).get()));
  EXPECT_TRUE(a->MatchesFile(Ref<Font>(new Font(Node("Font", font).get())).get()));
  // Each list changes or adds one key: the format, the attached file or the colour.
  for (const Keys& keys : std::vector<Keys>{
           {{"file", "f.png"}, {"format", "g.xml"}, {"attached", "x"}},
           {{"file", "f.png"}, {"format", "f.xml"}, {"attached", "y"}},
           {{"file", "f.png"}, {"format", "f.xml"}, {"attached", "x"}, {"color", "#ffffff"}},
       }) {
    EXPECT_FALSE(a->MatchesFile(Ref<Font>(new Font(Node("Font", keys).get())).get()));
  }
}

TEST_F(ImageResourceTest, ImageReadsItsKeys) {
  struct Case {
    const char* color;
    // Hexadecimal is taken after # or 0x in either case, other text as a signed decimal number,
    // and empty text as 0.
    int32_t expected;
  } colours[] = {{"#ff00ff", 0xFF00FF}, {"0x10", 16}, {"0X10", 16}, {"-3", -3}, {"", 0}};
  for (const Case& c : colours) {
    Ref<Image> image(new Image(Node("Image", {{"file", "x.png"}, {"color", c.color}}).get()));
    EXPECT_EQ(image->GetColor(), c.expected) << c.color;
  }
  // An empty value switches alpha off just as "false" does, while leaving the key out keeps it on,
  // as the defaults below show.
  for (const char* text : {"", "false"}) {
    Ref<Image> image(new Image(Node("Image", {{"usealphachannel", text}}).get()));
    EXPECT_FALSE(image->UsesAlphaChannel()) << text;
  }
  Ref<Image> defaults(new Image(Node("Image", {{"file", "/Media\\X.png"}}).get()));
  EXPECT_TRUE(defaults->UsesAlphaChannel());
  EXPECT_EQ(defaults->FrameCount(), 1);
  // The leading slash is dropped, the backslash turned into a slash and the letters lowered.
  EXPECT_EQ(defaults->File(), "media/x.png");
  EXPECT_FALSE(defaults->IsOnlyMask());
  EXPECT_NE(
      defaults->ToString().find("Object: NULL; Color: 0; Only Mask: false; Mask File Name: ; "),
      std::string::npos);
  // Built from two names without a node; the file name is lowered here too.
  Ref<Image> pair(new Image("Pic.png", "m.png"));
  EXPECT_EQ(pair->File(), "pic.png");
  EXPECT_EQ(pair->GetMaskName(), "m.png");
}

TEST_F(ImageResourceTest, XmlfileLoadsATreeOrAnEmptyOne) {
  WriteFile("data.xml", "<root><Integer id=\"answer\" value=\"42\"/></root>");
  // These nodes give no archive key, so the instance is created in plain disk mode for the
  // unscrambled file.
  MediaArchive::Create("", kStoragePlainDisk);
  Ref<Xmlfile> file = Loaded<Xmlfile>({{"file", "data.xml"}});
  EXPECT_FALSE(file->HasError());
  auto* tree = ObjectCast<PropertyFile>(file->Use());
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->GetInt("answer", 0), 42);
  EXPECT_NE(file->ToString().find("Object: not 0; "), std::string::npos);
  Ref<Xmlfile> missing = Loaded<Xmlfile>({{"file", "missing.xml"}});
  EXPECT_FALSE(missing->HasError());
  // A missing file still gives a tree, with no entries, so callers can look up values without a
  // null check.
  ASSERT_NE(missing->Use(), nullptr);
  EXPECT_EQ(ObjectCast<PropertyFile>(missing->Use())->Count(), 0);
  file->Reset();
  // Reset takes the tree away altogether, unlike a missing file, which leaves an empty one.
  EXPECT_EQ(file->Use(), nullptr);
}
