// The pictures of the simulation runs' list and pages.
#pragma once

namespace simulators {

// Paints the list's and the pages' button pictures once, under the names the objects ask for.
void paint_viewer_pictures();

}  // namespace simulators
