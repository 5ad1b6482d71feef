// The engine module's dialog templates and menus: the colour chooser COLORBOX with its
// tint menu COLORMENU, and the font chooser TYPEBOX. Control ids are shared with the
// code that runs them.
#pragma once

#include "plat/user.h"

namespace vx::resources {

// The engine's window classes.
constexpr const char* kVxDialogClass = "VxDialogClass";
constexpr const char* kVxRainbowBtnClass = "VxRainbowBtnClass";
constexpr const char* kVxColorBtnClass = "VxColorBtnClass";
constexpr const char* kVxColorSampleClass = "VxColorSampleClass";
constexpr const char* kVxFontSampleClass = "VxFontSampleClass";

// ---- COLORBOX --------------------------------------------------------------------
constexpr int kBasicRed = 50;  // 50 … 56: red, yellow, green, cyan, blue, magenta, black
constexpr int kBasicBlack = 56;
constexpr int kColorSpaceGroup = 60;
constexpr int kRgbRadio = 61;
constexpr int kCmykRadio = 62;
constexpr int kGrayRadio = 63;
constexpr int kRainbow = 57;
constexpr int kColorSample = 100;
constexpr int kScaleGroup = 101;
constexpr int kPercentRadio = 102;  // range 2, "0.0-100.0"
constexpr int kByteRadio = 103;     // range 1, "0-255"
constexpr int kColorRecordText = 104;
constexpr int kLoadColor = 108;
constexpr int kFirstRowControl = 110;  // rows 110 … 124 and "Correct Cmyk" 125
constexpr int kCorrectCmyk = 125;

// ---- COLORMENU: command 100 + n is a tint of 5n per cent -------------------------
constexpr plat::UINT kFirstTint = 101;
constexpr plat::UINT kLastTint = 120;
constexpr plat::UINT kSecondColumnTint = 111;

// ---- TYPEBOX ---------------------------------------------------------------------
constexpr int kFontRecordText = 49;
constexpr int kGenerateGroup = 98;
constexpr int kMatrixGroup = 99;
constexpr int kHeightBar = 102;
constexpr int kSinBar = 105;
constexpr int kMinusSinBar = 108;
constexpr int kWidthBar = 111;
constexpr int kTxBar = 114;
constexpr int kTyBar = 117;
constexpr int kAxBar = 120;
constexpr int kAyBar = 123;
constexpr int kFillRadio = 125;    // "Type1": paint type 1
constexpr int kStrokeRadio = 126;  // "Type2": paint type 2
constexpr int kOutlineWidthBar = 128;
constexpr int kFontCombo = 131;
constexpr int kFontSample = 132;
constexpr int kChangeColor = 133;

// Registers COLORBOX, TYPEBOX and COLORMENU with the module.
void RegisterChooserTemplates(plat::HINSTANCE module);

}  // namespace vx::resources
