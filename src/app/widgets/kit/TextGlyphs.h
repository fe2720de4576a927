#pragma once

#include <QFont>
#include <QStringList>

// A text's first frame loads each glyph it has not met from the font and
// draws it into the font engine's cache, which a frame pays for. Drawing the
// texts once off screen, in the style a view shows them in, does that ahead.
namespace textglyphs {

// The app's font at a pixel size and weight, as a Text in that style has it.
QFont styleFont(int pixelSize, QFont::Weight weight);
// Draws the texts in `font` off screen.
void prepare(const QFont &font, const QStringList &texts);

} // namespace textglyphs
