// Object fill: a grid of pattern objects over a background. ImportBox is left as found.
#include "fills/fills.h"
#include "framework/default_fields.h"

namespace editor {

namespace {

constexpr size_t kFillColor = 2;
constexpr size_t kObjectFillColor = 30;
constexpr size_t kObjectStrokeColor = 58;
constexpr size_t kObjectStrokeWidth = 86;
constexpr size_t kObjectWidth = 92;
constexpr size_t kObjectSpacing = 98;
constexpr size_t kObjectKind = 104;
constexpr size_t kOffsetOddRows = 106;
constexpr size_t kObjectRotation = 108;
constexpr size_t kObjectSkewX = 114;
constexpr size_t kObjectSkewY = 120;
constexpr size_t kObjectScaleX = 126;
constexpr size_t kObjectScaleY = 132;
constexpr size_t kPatternFile = 138;
constexpr size_t kPatternFileKind = 418;
constexpr size_t kFillSwitch = 420;
constexpr size_t kImageMode = 422;

constexpr DefaultField kDefaults[] = {
    WordDefault(0, 1),
    ColorDefault(kFillColor, kFillBlue),
    ColorDefault(kObjectFillColor, kMidGray),
    ColorDefault(kObjectStrokeColor, kBlack),
    RealDefault(kObjectStrokeWidth, 1.0),
    RealDefault(kObjectWidth, 50.0),
    RealDefault(kObjectSpacing, 50.0),
    WordDefault(kObjectKind, 0),
    WordDefault(kOffsetOddRows, 0),
    RealDefault(kObjectRotation, 0.0),
    RealDefault(kObjectSkewX, 0.0),
    RealDefault(kObjectSkewY, 0.0),
    RealDefault(kObjectScaleX, 1.0),
    RealDefault(kObjectScaleY, 1.0),
    ZerosDefault(kPatternFile, kTextFieldBytes),
    WordDefault(kPatternFileKind, 0),
    WordDefault(kFillSwitch, 1),
    WordDefault(kImageMode, 3),
};

}  // namespace

const FillType kObjectFill{"Object Fill", WriteDefaultsOf<kDefaults>, nullptr};

}  // namespace editor
