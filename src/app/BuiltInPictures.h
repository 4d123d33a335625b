#pragma once

#include <QImage>
#include <QString>
#include <functional>
#include <memory>

// The nine pictures that ship with the application, each drawn by the application itself.
// An accessor loads its picture on first use and returns the same object for the rest of the
// run; while loading gives nothing it returns nullptr and tries again on the next call.
// The sizes are in layout pixels: a picture is drawn in the pixels of the densest screen, its
// device pixel ratio set, so it is as sharp there as the rest of the window.
std::shared_ptr<QImage> rCCW();               // anticlockwise quarter turn icon, 29 x 29
std::shared_ptr<QImage> rCW();                // clockwise quarter turn icon, 29 x 29
std::shared_ptr<QImage> rSS();                // top-bottom mirror icon, 29 x 29
std::shared_ptr<QImage> rHMir();              // left-right mirror icon, 29 x 29
std::shared_ptr<QImage> AnatomyFilter();      // body figure of the position filters, 238 x 638
std::shared_ptr<QImage> SkeletonRodev320();   // splash picture, 320 x 320
std::shared_ptr<QImage> SetupDivEvazud380();  // picture of the support-files window, 380 x 394
std::shared_ptr<QImage> FaceBlueShaped();     // default preview of the series chooser, 246 x 172
std::shared_ptr<QImage> DivEvazud64();        // application picture, 64 x 64

namespace BuiltInPictures {
// The loader: a resource name ("rCCW.png", "SkeletonRodev320", ...) to its picture, or a null
// picture when there is none by that name.
QImage load(const QString& resourceName);
// Tests replace the loader (an empty function restores the real one) and forget the cache.
void setLoader(std::function<QImage(const QString&)> loader);
void forgetAll();
}  // namespace BuiltInPictures
