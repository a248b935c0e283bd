// The image linked into the programs, and the fixture magazine's image, read
// back through the byte layout only.
#include <gtest/gtest.h>

#include "build.h"
#include "content_image.h"
#include "layout_checks.h"
#include "test_magazine.h"

namespace content::testing {
namespace {

TEST(ShippedImage, HasTheLayoutTheReaderAddresses) {
  ExpectValidImage({{ContentImage, ContentImageSize},
                    ContentLayout.zoneTableParagraph,
                    ContentLayout.pictureParagraph,
                    ContentLayout.fontParagraph,
                    {ContentRelocations, ContentRelocationCount}});
}

TEST(FixtureImage, HasTheLayoutTheReaderAddresses) {
  const BuildResult result = BuildContentImage({FixtureFolder, ArtFolder});
  ASSERT_TRUE(result.image);
  const ContentImageData& image = *result.image;
  ExpectValidImage({image.bytes, image.zoneTableParagraph, image.pictureParagraph, image.fontParagraph,
                    image.relocations});
}

}  // namespace
}  // namespace content::testing
