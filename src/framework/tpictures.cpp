/*
 * Produces the program's pictures: a replacement file from the home folder when one reads,
 * otherwise an SVG resource rendered to a transparent pixmap.
 */
#include "framework/tpictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include "data/tconfiger.h"

static void InitYlfmsResources() {
  Q_INIT_RESOURCE(ylfms);
}

void TPictures::InitResources() {
  // The function-local static runs the registration only once, the first time any caller gets
  // here.
  static const bool done = (InitYlfmsResources(), true);
  Q_UNUSED(done);
}

QPixmap TPictures::BuiltIn(const QString& resource, const QSize& size) {
  InitResources();
  QSvgRenderer renderer(resource);
  // A missing or unreadable resource answers a null pixmap.
  if (!renderer.isValid()) return {};
  const QSize s = size.isValid() ? size : renderer.defaultSize();
  QPixmap pixmap(s);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  return pixmap;
}

QPixmap TPictures::Load(const QString& name, QString* error) {
  const QDir home(HomeFolder());
  for (const QString& file : {name, name + QStringLiteral(".jpg"), name + QStringLiteral(".png")}) {
    const QString path = home.filePath(file);
    if (!QFileInfo(path).isFile()) continue;
    QImageReader reader(path);
    // Content decides the format, so a PNG saved under a .jpg name still reads.
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (!image.isNull()) return QPixmap::fromImage(image);
    if (error) *error = reader.errorString();
    // The first existing file ends the search even when it fails to read: its error is reported
    // and the built-in picture is used.
    break;
  }
  return BuiltIn(QStringLiteral(":/images/%1.svg").arg(name));
}
