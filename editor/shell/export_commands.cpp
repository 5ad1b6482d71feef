/*
 * Runs the four export commands. OnExportCommand packs the window, engine context, document and
 * settings into one context; each command then asks its questions in turn, and a cancelled dialog
 * ends it with false. The export itself starts only when the answers are in, and its failure is
 * announced.
 */
#include "editor/shell/export_commands.h"

#include "editor/interchange/bitmap_export.h"
#include "editor/interchange/bitmap_request.h"
#include "editor/interchange/plexa_export.h"
#include "document/shape_file.h"
#include "framework/file_choice.h"
#include "framework/message_dialogs.h"
#include "framework/value_dialogs.h"
#include "render/page_render.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

namespace res = resources;

// A label and its pattern, each closed by a NUL; the literal's own terminator adds the second NUL
// that ends the list.
constexpr char kPlexaFilter[] = "PlexaFiles(*.plx)\0*.plx\0";
constexpr char kBitmapFilter[] = "Bitmap(*.bmp)\0*.bmp\0";
constexpr char kShapeFilter[] = "ShapeFiles(*.geo)\0*.geo\0";

// The answer is always false, so a command can return "export or Announced" and report failure
// after showing the message.
bool Announced(plat::HWND owner, plat::UINT text) {
  AnnounceString(owner, text);
  return false;
}

bool ChooseTarget(plat::HWND owner, FileChoice& choice, const char* filter, const char* extension, plat::UINT title) {
  PrepareFileChoice(choice, "", filter, extension);
  return ChooseSaveFile(choice, owner, title);
}

// DPICOLOR, then the bitmap export to the destination.
bool ExportBitmap(const ExportCommandContext& context, bool toFile) {
  const PageLayout page = SettingsPage(*context.settings);
  const PageSize shown = DisplayedPageSize(page.orientation, page.sizeX, page.sizeY);
  // The limits come from the page as displayed, its sides exchanged unless the orientation is 1,
  // while the job below receives the page layout as it is set up.
  const BitmapLimits limits = CurrentBitmapLimits(shown.width, shown.height);
  BitmapExportRequest request = MakeBitmapExportRequest(context.settings->colorMode, limits);
  if (!AskBitmapExport(context.owner, request, limits)) return false;
  // The job starts out aimed at the clipboard; the file branch then replaces destination and path,
  // so cancelling there leaves nothing exported.
  BitmapExport job{context.ctx, request.dpi, request.colorMode, BitmapDestination::kClipboard, {}, context.owner,
                   page, context.settings->printSetflat};
  if (toFile) {
    FileChoice choice;
    if (!ChooseTarget(context.owner, choice, kBitmapFilter, "bmp", res::kSaveBitmapTitle)) return false;
    job.destination = BitmapDestination::kBmpFile;
    job.path = choice.fileName;
  }
  return RenderPageBitmap(job, *context.doc) || Announced(context.owner, res::kBitmapExportFailed);
}

}  // namespace

PageLayout SettingsPage(const Settings& settings) {
  return PageLayout{settings.pageOrient, settings.origPageSizeX, settings.origPageSizeY};
}

bool ExportPlexaCommand(const ExportCommandContext& context) {
  FileChoice choice;
  if (!ChooseTarget(context.owner, choice, kPlexaFilter, "plx", res::kSavePlexaTitle)) return false;
  ButtonBoxParams kind{res::kExportPlexaTitle, res::kMakeImportFile, res::kMakePrintFile, 0, 1};
  // The box leaves the user's choice in kind, so the selection is read only after an answer of 1.
  if (RunButtonBox(context.owner, kind) != 1) return false;
  const PlexaExport job{context.ctx, choice.fileName, kind.selection == 2, SettingsPage(*context.settings),
                        context.settings->printSetflat, context.epsOutput};
  return ExportPlexaFile(job, *context.doc) || Announced(context.owner, res::kPlexaExportFailed);
}

bool PathToShapeFileCommand(const ExportCommandContext& context) {
  FileChoice choice;
  // An empty file name is treated like a cancelled dialog.
  if (!ChooseTarget(context.owner, choice, kShapeFilter, "geo", res::kSaveShapeTitle) || !choice.fileName[0])
    return false;
  const PageLayout page = SettingsPage(*context.settings);
  // With sizeX 612 and sizeY 792 the shape is saved on a page of 612 by 792 at orientation 1, and
  // of 792 by 612 otherwise.
  const PageSize shown = DisplayedPageSize(page.orientation, page.sizeX, page.sizeY);
  return SaveShapeFile(choice.fileName, context.doc->object.path, shown.width, shown.height) ||
         Announced(context.owner, res::kShapeSaveFailed);
}

bool ExportBitmapFileCommand(const ExportCommandContext& context) { return ExportBitmap(context, true); }

bool ExportBitmapClipboardCommand(const ExportCommandContext& context) { return ExportBitmap(context, false); }

void OnExportCommand(EditorState& s, plat::UINT id) {
  // The address of epsOutput goes in, not its value, so an export can change the editor's own
  // flag. The commands' results are dropped below because they announce their failures themselves.
  const ExportCommandContext context{s.windows.main, s.engine, &s.doc, &s.settings, &s.epsOutput};
  switch (id) {
    case resources::cmd::kExportPlexa: ExportPlexaCommand(context); return;
    case resources::cmd::kBitmapToFile: ExportBitmapFileCommand(context); return;
    case resources::cmd::kBitmapToClipboard: ExportBitmapClipboardCommand(context); return;
    case resources::cmd::kPathToShapeFile: PathToShapeFileCommand(context); return;
    default: return;
  }
}

}  // namespace editor
