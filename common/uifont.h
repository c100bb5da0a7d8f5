#pragma once

// The program's default UI font: what a widget without a font of its own in
// its form shows. The forms were laid out on Windows in its default UI font;
// elsewhere a face of the same size and similar width takes its place, so
// their texts fit as drawn. Call once the application object exists.
void applyApplicationFont();
