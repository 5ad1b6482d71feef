// The editor module's string table: numbers of the texts the code loads.
#pragma once

#include "plat/kernel.h"

namespace editor::resources {

using plat::UINT;

// Each constant is a number and not the text itself. It must match the entry that
// RegisterEditorStrings puts into the table, so change both sides together. A constexpr at
// namespace scope has internal linkage, which lets many source files include this header without
// clashing definitions.
constexpr UINT kProductName = 1;       // "Glyphora": captions and the title
constexpr UINT kMainClassName = 2;
// The list is not in strict numeric order: 4 stands before 3. Search the whole list before taking
// a new number, because the compiler accepts two constants with the same value.
constexpr UINT kMemoryError = 4;
constexpr UINT kViewTemplate = 3;
// The numbers jump from 4 to 9, and 16 and 17 are left out further down, so they cannot index a
// dense array.
constexpr UINT kStatusBarClassName = 9;
constexpr UINT kVertRulerClassName = 10;
constexpr UINT kHorzRulerClassName = 11;
constexpr UINT kRulerCornerClassName = 12;
constexpr UINT kScrollerCornerClassName = 13;
constexpr UINT kCanvasClassName = 14;
constexpr UINT kToolBarClassName = 15;
constexpr UINT kPageSetupTemplate = 18;
constexpr UINT kNoMouseError = 26;
constexpr UINT kDialogClassName = 27;
constexpr UINT kAboutTemplate = 28;
constexpr UINT kRealScrollerTemplate = 30;
// Both ends belong to the range: 105 - 96 + 1 = 10 texts, so a loop over it has to test with <=.
// Counted from 0, size n has number 96 + n, and the last is n = 9.
constexpr UINT kPageSizeFirst = 96;  // 96 … 105: the standard page sizes
constexpr UINT kPageSizeLast = 105;
// This number follows the page sizes directly. An eleventh size at 106 would collide with it, so
// the range cannot grow by raising kPageSizeLast alone.
constexpr UINT kChangePageSettings = 106;
constexpr UINT kEnterText = 110;
constexpr UINT kVersionError = 111;
constexpr UINT kColorSampleClassName = 112;
constexpr UINT kDeleteColor = 113;
constexpr UINT kDeleteOnlyColor = 114;
constexpr UINT kEnterColorName = 115;
constexpr UINT kLoadColorTitle = 116;
constexpr UINT kEditColorTitle = 117;
constexpr UINT kIntScrollerTemplate = 118;
constexpr UINT kUnnamedColorList = 119;
constexpr UINT kCreateColorTitle = 120;
constexpr UINT kTrueTypeError = 121;
constexpr UINT kEngineError = 122;
constexpr UINT kTypeSampleClassName = 128;
constexpr UINT kSettingsSection = 131;
constexpr UINT kEffectClassName = 145;
constexpr UINT kFillClassName = 146;
constexpr UINT kStrokeClassName = 147;
constexpr UINT kBogusClassName = 148;
constexpr UINT kBogusTemplate = 149;
constexpr UINT kEnterLineWidth = 150;
constexpr UINT kButtonBoxTemplate = 151;
constexpr UINT kEditStringTemplate = 152;
constexpr UINT kEnterGraduations = 153;
constexpr UINT kEnterHorizontalOffset = 154;
constexpr UINT kEnterVerticalOffset = 155;
constexpr UINT kClipToChar = 156;
constexpr UINT kClipToString = 157;
constexpr UINT kClippingOptions = 158;
constexpr UINT kConfirmTemplate = 159;
constexpr UINT kLoadTitle = 160;
constexpr UINT kSaveTitle = 161;
constexpr UINT kTypeBoxXYTemplate = 164;
constexpr UINT kTypexySampleClassName = 165;
constexpr UINT kNoName = 166;
constexpr UINT kYncTemplate = 167;
constexpr UINT kAnnounceTemplate = 168;
constexpr UINT kBadFileLoad = 169;
constexpr UINT kFileNotSaved = 170;
constexpr UINT kLoadPlexaTitle = 171;
constexpr UINT kSavePlexaTitle = 172;
constexpr UINT kPlexaFileType = 174;
constexpr UINT kNotPlexaFile = 176;
// It lies outside 96 to 105, so a loop from kPageSizeFirst to kPageSizeLast does not reach it.
constexpr UINT kCustomPageSize = 177;
// The kKey numbers run from 178 to 185 without a gap, but two more follow at 192 and 193. A range
// test on the first run would miss those two.
constexpr UINT kKeyPageOrient = 178;
constexpr UINT kKeyOrigPageSizeX = 179;
constexpr UINT kKeyOrigPageSizeY = 180;
constexpr UINT kKeyMappingUnits = 181;
constexpr UINT kKeyPaintSetflat = 182;
constexpr UINT kKeyPrintSetflat = 183;
constexpr UINT kKeyPrintMode = 184;
constexpr UINT kKeyMouseClkTime = 185;
constexpr UINT kConstrainTemplate = 186;
constexpr UINT kLoadBitmapTitle = 187;
constexpr UINT kNotBitmapFile = 188;
constexpr UINT kBitmapFileType = 189;
constexpr UINT kSaveBitmapTitle = 191;
constexpr UINT kKeyColorMode = 192;
constexpr UINT kKeyColorRange = 193;
constexpr UINT kEnterLineLength = 194;
constexpr UINT kEnterLineSpacing = 195;
constexpr UINT kEnterRotation = 196;
constexpr UINT kEnterOffset = 201;
// These are text numbers and not truth values: 202 and 203 are both nonzero, so neither can stand
// in for a bool.
constexpr UINT kYes = 202;
constexpr UINT kNo = 203;
constexpr UINT kStayTangent = 205;
constexpr UINT kEnterTilt = 206;
constexpr UINT kEnterTurns = 207;
constexpr UINT kEnterStartingFontSize = 208;
constexpr UINT kOffsetOddRows = 209;
constexpr UINT kEnterSpacing = 210;
constexpr UINT kEnterWidth = 211;
constexpr UINT kLoadShapeTitle = 212;
constexpr UINT kSaveShapeTitle = 213;
constexpr UINT kNotAShapeFile = 214;
constexpr UINT kEnterSkewX = 215;
constexpr UINT kEnterSkewY = 216;
constexpr UINT kEnterScaleX = 217;
constexpr UINT kEnterScaleY = 218;
constexpr UINT kPathTypeTitle = 219;  // CharPath's BTNBOX and its two choices
constexpr UINT kCharacterPathChoice = 220;
constexpr UINT kShapeFileChoice = 221;
constexpr UINT kShapeFileSizeTitle = 222;
constexpr UINT kShapePageSize = 223;
constexpr UINT kMakeImportFile = 225;
constexpr UINT kMakePrintFile = 226;
constexpr UINT kExportPlexaTitle = 227;
// Failures the start-up, the file commands and the exports report beyond the ones above.
constexpr UINT kWorkFileError = 240;
// The failure numbers come in two runs, 240 to 244 and 250 to 254, with 275 on its own. The jump
// from 227 keeps them apart from the numbers above.
constexpr UINT kWindowError = 241;
constexpr UINT kSaveFailed = 242;
constexpr UINT kResolutionOutOfRange = 243;
constexpr UINT kPageTooLarge = 244;
constexpr UINT kPlexaExportFailed = 250;
constexpr UINT kBitmapExportFailed = 251;
constexpr UINT kNoGhostscript = 252;
constexpr UINT kPdfExportFailed = 253;
constexpr UINT kShapeSaveFailed = 254;
constexpr UINT kLassoListFailed = 275;

// Registers the table with the editor's module.
void RegisterEditorStrings(plat::HINSTANCE module);

}  // namespace editor::resources
