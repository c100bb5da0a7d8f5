#pragma once

// Registers the images compiled into the program (":/new/prefix1/..."). The
// resource file lives in a static library, so it has to be pulled in by hand.
void initKorvaneResources();
