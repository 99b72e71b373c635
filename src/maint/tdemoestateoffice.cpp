#include "maint/tdemoestateoffice.h"

#include "data/trecordset.h"
#include "maint/tcompany.h"
#include "maint/tlink.h"
#include "maint/toperatorset.h"
#include "office/toperator.h"

int TDemoEstateOffice::Fill() {
  struct TPerson {
    const char* Login;
    const char* Name;
    const char* Contact;
    const char* Rights;
    double DiscountLimit;  // percent of the amount due
  };
  // The cashier collects and prints, with small discounts (rounding off the cents); the accountant
  // also keeps the fee items, readings and bills, audits bills and receipts, deletes receipts and
  // may waive a charge in full.
  const TPerson people[] = {
      {Cashier, "王出纳", "0571-88886601", ",10002,,10004,,1002,,1003,", CashierDiscountLimit},
      {Accountant, "李会计", "0571-88886602",
       ",10002,,10003,,10004,,10008,,10006,,10005,,1002,,1003,,1004,,1005,,1006,,1007,,1008,,1001,", 100},
  };
  TOperatorSet set;
  set.Open();
  int added = 0;
  for (const TPerson& p : people) {
    TOperator existing;
    existing.Load(QString::fromLatin1(p.Login));
    if (!existing.IsEmpty()) continue;
    set.InsertOperator(QString::fromLatin1(p.Login), QString(), QString::fromLatin1(p.Rights),
                       QStringLiteral("演示账号"), QString::fromUtf8(p.Contact), QString::fromUtf8(p.Name),
                       p.DiscountLimit);
    ++added;
  }
  // The office's name and contact, printed on receipts and payment notices, unless the office has
  // entered its own.
  TCompany company;
  company.Load();
  if (!company.HasName() && company.Tel.isEmpty() && company.Address.isEmpty()) {
    company.CompanyName = QStringLiteral("筠栎物业服务有限公司");
    company.Manager = QStringLiteral("周经理");
    company.Tel = QStringLiteral("0571-88886600");
    company.Address = QStringLiteral("杭州市西湖区文三路100号 物业服务中心");
    company.Zip = QStringLiteral("310012");
    company.Save();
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
