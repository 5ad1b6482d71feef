// The style the views are drawn in: the platform's own, with its rarely shown images
// loaded only when first drawn.
#pragma once

namespace plat::qt {

// Wraps the application's style; call once the application exists.
void InstallViewStyle();

}  // namespace plat::qt
