#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

enum class TSqlEngine { SQLite, PostgreSQL };

// A statement as the engine receives it: positional "?" markers in place of ":Name", and the
// parameter name of each marker in order (a name used twice appears twice).
struct TTranslatedSql {
  QString Sql;
  QStringList ParamNames;
};

// Translates the program's SQL texts (bracketed names, "top N", '+' joining texts, year()/month(),
// GetDate()/now) into the engine's dialect. A tokenizer walks the text, so string literals and
// quoted names are never touched. TDatabase caches the result per distinct text.
class TSqlDialect {
 public:
  static TTranslatedSql Translate(const QString& sql, TSqlEngine engine);
  // A date as an SQL literal of the engine: '2013-03-05 00:00:00' (SQLite) or '2013-03-05'.
  static QString DateLiteral(const QDate& date, TSqlEngine engine);
};
