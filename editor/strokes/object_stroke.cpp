// Object stroke: pattern objects strung along the path. The run-time words of the
// block are stored as zeros; ImportBox is left as found.
#include "framework/common_fields.h"
#include "framework/default_fields.h"
#include "strokes/strokes.h"

namespace editor {

namespace {

using namespace stroke_field;
constexpr size_t kObjectLineColor = 42;
constexpr size_t kObjectLineWidth = 70;
constexpr size_t kRunDevice = 76;
constexpr size_t kObjectLength = 78;
constexpr size_t kObjectSpacing = 84;
constexpr size_t kObjectRotation = 90;
constexpr size_t kObjectSkewX = 96;
constexpr size_t kObjectSkewY = 102;
constexpr size_t kObjectScaleX = 108;
constexpr size_t kObjectScaleY = 114;
constexpr size_t kObjectOffset = 120;
constexpr size_t kObjectKind = 126;
constexpr size_t kRunPathState = 128;  // path length, end placed, pass: 10 bytes
constexpr size_t kObjectFillColor = 138;
constexpr size_t kRunFirstPosition = 166;  // two reals
constexpr size_t kStayTangent = 178;
constexpr size_t kPatternFile = 180;
constexpr size_t kPatternFileKind = 460;
constexpr size_t kImageMode = 462;

constexpr DefaultField kDefaults[] = {
    WordDefault(kPatterned, 1),
    RealDefault(kTotalWidth, 10.0),
    ColorDefault(kStrokeColor, kBlack),
    RealDefault(kStrokeWidth, 1.0),
    ColorDefault(kObjectLineColor, kBlack),
    RealDefault(kObjectLineWidth, 1.0),
    ZerosDefault(kRunDevice, 2),
    RealDefault(kObjectLength, 10.0),
    RealDefault(kObjectSpacing, 10.0),
    RealDefault(kObjectRotation, 0.0),
    RealDefault(kObjectSkewX, 0.0),
    RealDefault(kObjectSkewY, 0.0),
    RealDefault(kObjectScaleX, 1.0),
    RealDefault(kObjectScaleY, 1.0),
    RealDefault(kObjectOffset, 0.0),
    WordDefault(kObjectKind, 2),
    ZerosDefault(kRunPathState, 10),
    ColorDefault(kObjectFillColor, kPatternBlue),
    ZerosDefault(kRunFirstPosition, 12),
    WordDefault(kStayTangent, 1),
    ZerosDefault(kPatternFile, kTextFieldBytes),
    WordDefault(kPatternFileKind, 0),
    WordDefault(kImageMode, 3),
};

}  // namespace

const StrokeType kObjectStroke{"Object Stroke", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
