/*
 * Writes a table of field descriptions into a block, in table order, so a later entry wins where
 * two overlap. Colours are built from the settings here, which lets one constant table serve
 * several colour models.
 */
#include "framework/default_fields.h"

namespace editor {

void WriteDefaults(BlockBytes block, std::span<const DefaultField> fields, const ColorSettings& settings) {
  for (const DefaultField& field : fields) {
    switch (field.kind) {
      case FieldKind::Word:
        WriteWord(block, field.offset, static_cast<uint16_t>(field.value));
        break;
      case FieldKind::Real:
        WriteReal(block, field.offset, field.value);
        break;
      case FieldKind::Color:
        WriteColor(block, field.offset, MakeDefaultColor(settings, *field.color));
        break;
      case FieldKind::Zeros:
        WriteZeros(block, field.offset, field.size);
        break;
    }
  }
}

}  // namespace editor
