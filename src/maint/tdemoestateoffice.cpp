#include "maint/tdemoestateoffice.h"

#include "data/toperator.h"
#include "data/trecordset.h"
#include "maint/tlink.h"
#include "maint/toperatorset.h"

int TDemoEstateOffice::Fill() {
  struct TPerson {
    const char* Login;
    const char* Name;
    const char* Contact;
    const char* Rights;
  };
  const TPerson people[] = {
      {Cashier, "王出纳", "0571-88886601", ",10002,,10004,"},
      {Accountant, "李会计", "0571-88886602", ",10002,,10003,,10004,,10008,,10006,,10005,"},
  };
  TOperatorSet set;
  set.Open();
  int added = 0;
  for (const TPerson& p : people) {
    TOperator existing;
    existing.Load(QString::fromLatin1(p.Login));
    if (!existing.IsEmpty()) continue;
    set.InsertOperator(QString::fromLatin1(p.Login), QString(), QString::fromLatin1(p.Rights),
                       QStringLiteral("演示账号"), QString::fromUtf8(p.Contact), QString::fromUtf8(p.Name));
    ++added;
  }
  TRecordSet links;
  if (links.Open(QStringLiteral("select Id from link")) == 0) {
    TLink link;
    link.Title = QStringLiteral("住房和城乡建设部");
    link.lpFile = QString::fromLatin1(TLink::WebFile);
    link.lpParameters = QStringLiteral("https://www.mohurd.gov.cn/");
    link.Note = QStringLiteral("物业管理政策法规");
    link.InsertLink();
  }
  return added;
}
