#pragma once

#include <QPixmap>
#include <QString>

// The program's pictures (splash, header, image buttons). Each is built in as an SVG resource;
// a file of the same name in the home folder (as it is, or with .jpg or .png) replaces it.
class TPictures {
 public:
  // The picture of that name. When a replacement file exists but cannot be read, error receives
  // the reason and the built-in picture is answered.
  static QPixmap Load(const QString& name, QString* error = nullptr);
  // The built-in picture alone, rendered at its own size (or at size when given).
  static QPixmap BuiltIn(const QString& resource, const QSize& size = QSize());
  // Makes the built-in pictures and help pages reachable (the program's resources live in a
  // static library). Safe to call any number of times; every reader here calls it.
  static void InitResources();
};
