// Pillow, the independent reader of our bitmap and PNG files.
#pragma once

namespace testing_support {

// A Python with PIL: Debian's own first, then whatever python3 the path offers; null
// when there is none.
const char* PillowPython();

}  // namespace testing_support
