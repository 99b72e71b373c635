#pragma once

#include <QTemporaryDir>
#include <QtGlobal>

// Points YLFMS_HOME at a fresh temporary folder for the life of the object.
class THomeFolder {
 public:
  THomeFolder() : m_old(qgetenv("YLFMS_HOME")), m_hadOld(qEnvironmentVariableIsSet("YLFMS_HOME")) {
    qputenv("YLFMS_HOME", m_dir.path().toLocal8Bit());
  }
  ~THomeFolder() {
    if (m_hadOld)
      qputenv("YLFMS_HOME", m_old);
    else
      qunsetenv("YLFMS_HOME");
  }
  THomeFolder(const THomeFolder&) = delete;
  THomeFolder& operator=(const THomeFolder&) = delete;

  QString Path() const { return m_dir.path(); }
  QString File(const QString& name) const { return m_dir.filePath(name); }

 private:
  QTemporaryDir m_dir;
  QByteArray m_old;
  bool m_hadOld;
};
