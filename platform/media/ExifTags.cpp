/*
 * Ties property keys to EXIF directories, tags and value kinds, so that what the writer stores
 * under a key is what the reader looks up for it.
 */
#include "platform/media/ExifTags.h"

#include "platform/media/ImageProperties.h"

namespace platform {

std::span<const ExifTagInfo> exifTagTable() {
    namespace K = ImagePropertyKey;
    // Static, because the returned span only points at the rows. A Long row is written as four
    // bytes, while the reader takes a two-byte value for it too.
    static const ExifTagInfo table[] = {
        {K::tiffOrientation, EXIF_IFD_0, EXIF_TAG_ORIENTATION, ExifValueKind::Short},
        {K::tiffMake, EXIF_IFD_0, EXIF_TAG_MAKE, ExifValueKind::Text},
        {K::tiffModel, EXIF_IFD_0, EXIF_TAG_MODEL, ExifValueKind::Text},
        {K::tiffSoftware, EXIF_IFD_0, EXIF_TAG_SOFTWARE, ExifValueKind::Text},
        {K::tiffDateTime, EXIF_IFD_0, EXIF_TAG_DATE_TIME, ExifValueKind::Text},
        {K::exifUserComment, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT, ExifValueKind::Comment},
        {K::exifDateTimeOriginal, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, ExifValueKind::Text},
        {K::exifDateTimeDigitized, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED, ExifValueKind::Text},
        {K::exifPixelXDimension, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, ExifValueKind::Long},
        {K::exifPixelYDimension, EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, ExifValueKind::Long},
    };
    return table;
}

} // namespace platform
