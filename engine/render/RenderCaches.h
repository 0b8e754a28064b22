// Empties every cache of the render module at once: pending texture-load call-backs,
// textures, sprite frames, bitmap fonts and TTF fonts. For a host that must free memory,
// and for tests that start each case from nothing.
#pragma once

namespace qv {

void purgeRenderCaches();

}  // namespace qv
