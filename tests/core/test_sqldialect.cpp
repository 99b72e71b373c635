/*
 * Tests TSqlDialect, which rewrites SQL written in one dialect into SQLite or PostgreSQL text, and
 * TCustomWhere::ApplyWhere, which places optional filter conditions at a placeholder in a query.
 * Both are table-driven: each case row holds the written form and the expected output, and the
 * name generator passed to INSTANTIATE_TEST_SUITE_P names each generated test after the row's Name
 * field. Translate returns the rewritten Sql together with the named parameters it replaced, in
 * order.
 */
#include <gtest/gtest.h>
#include <QDate>

#include "data/sqldialect.h"
#include "data/tcustomwhere.h"

namespace {

struct TDialectCase {
  const char* Name;
  const char* Written;
  const char* Lite;
  const char* Pg;
};

// Bracketed names become double-quoted, lower-cased only for PostgreSQL, with an inner double
// quote doubled, ]] read as ] and an unterminated name still closed. top n becomes limit n at the
// end of its own select. + turns into || only next to a quoted literal. year, month, GetDate and
// now become engine functions, and like becomes ilike on PostgreSQL. Text inside literals and
// qualified names such as t.now are left alone. After a union, order by drops the table prefix.
const TDialectCase DialectCases[] = {
    {"BracketNames", "select [Note], [Key] from [backup]", "select \"Note\", \"Key\" from \"backup\"",
     "select \"note\", \"key\" from \"backup\""},
    {"Top", "select top 1 Id from report order by Id desc", "select Id from report order by Id desc limit 1",
     "select Id from report order by Id desc limit 1"},
    {"TopInSubquery", "select * from a where Id=(select top 1 Id from b order by Id) and x=1",
     "select * from a where Id=(select Id from b order by Id limit 1) and x=1",
     "select * from a where Id=(select Id from b order by Id limit 1) and x=1"},
    {"JoinTextLiteralAfter", "select m.Name+'分摊' from m", "select m.Name||'分摊' from m",
     "select m.Name||'分摊' from m"},
    {"JoinTextLiteralBefore", "select 'No.' + r.Name from r", "select 'No.' || r.Name from r",
     "select 'No.' || r.Name from r"},
    {"NumericPlusUntouched", "select max(Id)+1, a + b from t", "select max(Id)+1, a + b from t",
     "select max(Id)+1, a + b from t"},
    {"YearMonth", "where year(p.ReadTime)=2013 and month(p.ReadTime)=3",
     "where cast(strftime('%Y',p.ReadTime) as integer)=2013 and cast(strftime('%m',p.ReadTime) as integer)=3",
     "where extract(year from p.ReadTime)::int=2013 and extract(month from p.ReadTime)::int=3"},
    {"NestedCallInYear", "select year(max(BillTime)) from farebill",
     "select cast(strftime('%Y',max(BillTime)) as integer) from farebill",
     "select extract(year from max(BillTime))::int from farebill"},
    {"GetDate", "select GetDate()", "select datetime('now','localtime')", "select localtimestamp(0)"},
    {"Now", "select now", "select datetime('now','localtime')", "select localtimestamp(0)"},
    {"LikeIsCaseInsensitiveOnBothEngines", "where Name like 'a%'", "where Name like 'a%'",
     "where Name ilike 'a%'"},
    {"LiteralsLeftAlone", "select '[x] top 1 year(a) :p +' from t where a=:Name",
     "select '[x] top 1 year(a) :p +' from t where a=?", "select '[x] top 1 year(a) :p +' from t where a=?"},
    {"QualifiedColumnNamedLikeAFunction", "select t.now, t.year from t", "select t.now, t.year from t",
     "select t.now, t.year from t"},
    {"UnionOrderByUsesResultColumns",
     "select d.dlId from d union all select e.dlId from e order by d.dlId, 2",
     "select d.dlId from d union all select e.dlId from e order by dlId, 2",
     "select d.dlId from d union all select e.dlId from e order by dlId, 2"},
    {"OrderByWithoutUnionKeepsAliases", "select d.dlId from d order by d.dlId",
     "select d.dlId from d order by d.dlId", "select d.dlId from d order by d.dlId"},
    {"QuoteInsideBracketedName", "select [a\"b] from t", "select \"a\"\"b\" from t",
     "select \"a\"\"b\" from t"},
    {"DoubledCloseBracketInName", "select [x]]y] from t", "select \"x]y\" from t", "select \"x]y\" from t"},
    {"UnterminatedBracketKeepsEveryCharacter", "select [Note", "select \"Note\"", "select \"note\""},
    {"EmptyBracketName", "select [] from t", "select \"\" from t", "select \"\" from t"},
    {"DoubledQuoteInLiteral", "select 'it''s [a]' + x from t", "select 'it''s [a]' || x from t",
     "select 'it''s [a]' || x from t"},
};

class DialectTest : public ::testing::TestWithParam<TDialectCase> {};

TEST_P(DialectTest, TranslatesForEachEngine) {
  const TDialectCase& c = GetParam();
  // Each row is translated twice from the same written text, once for each engine.
  EXPECT_EQ(TSqlDialect::Translate(QString::fromUtf8(c.Written), TSqlEngine::SQLite).Sql.toStdString(),
            c.Lite);
  EXPECT_EQ(TSqlDialect::Translate(QString::fromUtf8(c.Written), TSqlEngine::PostgreSQL).Sql.toStdString(),
            c.Pg);
}

INSTANTIATE_TEST_SUITE_P(Rules, DialectTest, ::testing::ValuesIn(DialectCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Dialect, NamedParametersBecomePositionalInOrder) {
  // Placeholders are positional, so A, used twice, appears twice in ParamNames; ':Not' inside a
  // quoted literal is not a parameter.
  const TTranslatedSql t = TSqlDialect::Translate(
      QStringLiteral("update t set A=:A, B=:B where Id=:Id and Code<>':Not' and Id>:A"), TSqlEngine::SQLite);
  EXPECT_EQ(t.Sql, QStringLiteral("update t set A=?, B=? where Id=? and Code<>':Not' and Id>?"));
  EXPECT_EQ(t.ParamNames, QStringList({"A", "B", "Id", "A"}));
}

TEST(Dialect, DateLiteral) {
  const QDate d(2013, 3, 5);
  // PostgreSQL gets the date alone, while SQLite gets the date with a midnight time.
  EXPECT_EQ(TSqlDialect::DateLiteral(d, TSqlEngine::PostgreSQL), QStringLiteral("'2013-03-05'"));
  EXPECT_EQ(TSqlDialect::DateLiteral(d, TSqlEngine::SQLite), QStringLiteral("'2013-03-05 00:00:00'"));
}

struct TWhereCase {
  const char* Name;
  const char* Base;
  const char* Condition;
  const char* Expected;
};

// %where takes the condition with its first ' and' turned into ' where', or vanishes when the
// condition is empty, leaving the blanks on both sides. %and takes the condition exactly as given.
// Only the first placeholder in the text is replaced.
const TWhereCase WhereCases[] = {
    {"NoFilter", "select * from rooms r %where order by r.Id", "", "select * from rooms r  order by r.Id"},
    {"OneFilter", "select * from rooms r %where order by r.Id", " and r.HouseId=3",
     "select * from rooms r  where r.HouseId=3 order by r.Id"},
    {"TwoFilters", "select * from rooms r %where", " and r.HouseId=3 and r.Name like '%1%'",
     "select * from rooms r  where r.HouseId=3 and r.Name like '%1%'"},
    {"OnlyFirstAndTurns", "select * from t %where", " and a=1 and b=2 and c=3",
     "select * from t  where a=1 and b=2 and c=3"},
    {"AndPlaceholderKeepsConditionsAsTheyAre", "select * from t where (x>0) %and order by 1",
     " and a=1 and b=2", "select * from t where (x>0)  and a=1 and b=2 order by 1"},
    {"AndPlaceholderWithoutFilters", "select * from t where (x>0) %and", "", "select * from t where (x>0) "},
    {"OnlyTheFirstPlaceholder", "select %where from t %where", " and a=1", "select  where a=1 from t %where"},
};

class WhereRuleTest : public ::testing::TestWithParam<TWhereCase> {};

TEST_P(WhereRuleTest, PlacesConditions) {
  const TWhereCase& c = GetParam();
  EXPECT_EQ(TCustomWhere::ApplyWhere(QString::fromUtf8(c.Base), QString::fromUtf8(c.Condition)).toStdString(),
            c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, WhereRuleTest, ::testing::ValuesIn(WhereCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
