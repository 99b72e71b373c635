#pragma once

#include "data/trecordset.h"

// The numbered settings of table keyvalue. The whole table is loaded at the first use and kept;
// a key that has no row gets one the first time it is located.
class TKeyValue2 : public TRecordSet {
  Q_OBJECT
  Q_PROPERTY(bool FeedbackPrompt READ FeedbackPrompt WRITE SetFeedbackPrompt)
  Q_PROPERTY(bool DailyTipPrompt READ DailyTipPrompt WRITE SetDailyTipPrompt)
  Q_PROPERTY(bool GetStartPrompt READ GetStartPrompt WRITE SetGetStartPrompt)

 public:
  enum TKey {
    FeedbackKey = 0,
    DailyTipKey = 1,
    GetStartKey = 2,
    CompanyAskedKey = 3,
    ReceiptPrintKey = 4,
    ReceiptFormKey = 5
  };

  explicit TKeyValue2(QObject* owner = nullptr);

  int Open();
  // Moves to the row of that key, creating the row when there is none. False when the row could
  // not be read or created (the error has been shown).
  bool LocateKey(int key);
  // Writes all four values of a key (update, else insert). True when the statement that ran
  // changed exactly one row; only then does the loaded copy take the values.
  bool StoreValues(int key, const QString& vstr, bool vbool, double vfloat, int vint);

  // Show the feedback form when the system exits ("退出系统时请显示此反馈表单").
  bool FeedbackPrompt() { return ReadBool(FeedbackKey); }
  void SetFeedbackPrompt(bool value) { WriteBool(FeedbackKey, value); }
  // Show the tip of the day at start ("启动时显示每日一贴").
  bool DailyTipPrompt() { return ReadBool(DailyTipKey); }
  void SetDailyTipPrompt(bool value) { WriteBool(DailyTipKey, value); }
  // Reserved.
  bool GetStartPrompt() { return ReadBool(GetStartKey); }
  void SetGetStartPrompt(bool value) { WriteBool(GetStartKey, value); }
  // The company information has been asked for once at a start; later starts only remind.
  bool CompanyAsked() { return ReadBool(CompanyAskedKey); }
  void SetCompanyAsked(bool value) { WriteBool(CompanyAskedKey, value); }
  // Print the receipt slip at once after "收款", without asking ("收款后直接打印收据").
  bool ReceiptPrintAtOnce() { return ReadBool(ReceiptPrintKey); }
  void SetReceiptPrintAtOnce(bool value) { WriteBool(ReceiptPrintKey, value); }
  // Receipts print on the 241 mm continuous three-part form instead of the half-sheet slip.
  bool ReceiptContinuousForm() { return ReadBool(ReceiptFormKey); }
  void SetReceiptContinuousForm(bool value) { WriteBool(ReceiptFormKey, value); }

 private:
  bool ReadBool(int key);
  void WriteBool(int key, bool value);
};

// The settings of this process; nothing is read before the first use.
TKeyValue2& KeyValues();
