#pragma once
// Texts the player sees that the code writes (rather than a scene) are
// marked Msg("...") so tools/lang/extract.py finds them for the catalogues.
// The English text is the message's key; the translation happens where a
// Text is shown (Language.h), so a marked text is assigned as it is. A text
// with a number takes placeholders, Msg("Room {0}"): translate it first
// (Catalogue::Translate), then fill it in with FormatMessage.

namespace tidy {

// The English text itself, unchanged; only a mark for the extractor.
consteval const char* Msg(const char* english) { return english; }

}  // namespace tidy
