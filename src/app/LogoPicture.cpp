/*
 * Decodes the built-in logo once, on first use; undecodable data gives an empty picture.
 */
#include "app/LogoPicture.h"

#include "LogoBitmap.h"

namespace app {

const framework::TPicture &logoPicture()
{
    static const framework::TPicture picture = framework::TPicture::fromBmp(generated::kLogoBitmap).value_or(framework::TPicture());
    return picture;
}

} // namespace app
