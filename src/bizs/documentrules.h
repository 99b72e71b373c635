#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Ownership and audit of documents (fee bills and receipts). Only the maker changes or deletes a
// document, only while it is not audited; only the auditor withdraws an audit. The statements
// carry these conditions themselves, so another workstation's audit or delete is noticed by the
// write; when a guarded write affects no row, the document is read again to say why.
class TDocumentRules {
 public:
  enum class TKind { FareBill, Receipt };

  explicit TDocumentRules(TKind kind) : m_kind(kind) {}

  TKind Kind() const { return m_kind; }
  QString Table() const;

  // The conditions of a maker's update or delete, with :Billman bound to the operator.
  static constexpr const char* OwnerCondition = "Billman=:Billman and CheckTime is null";

  // Why an update of document id by the operator affected no row: "单据已经被删除.",
  // "单据已经被用户%s在%s时审核.", "操作员%s不是单据的编制人%s,不允许修改." or the unknown-cause text.
  QString UpdateRefusal(int id, const QString& operatorLogin) const;
  // Why a delete of document id by the operator affected no row; receipts frame their texts.
  QString DeleteRefusal(int id, const QString& operatorLogin) const;
  // The refusal of an audit withdrawal by someone who is not the auditor.
  static QString WithdrawRefusal();

  // Audits (audit true) or withdraws the audit of document id. The update itself carries the
  // guard: an audit only while the document is not audited, a withdrawal only by its auditor
  // while it is audited. True when the row changed; checkman and checkTime then hold the stored
  // values. Otherwise message says why (deleted, audited by someone, not the auditor).
  bool SetAudit(int id, bool audit, const QString& operatorLogin, QString* checkman, QVariant* checkTime,
                QString* message) const;

 private:
  struct TStored {
    bool Found = false;
    QVariant CheckTime;
    QString Checkman;
    QString Billman;
  };
  TStored Read(int id) const;
  QString Framed(const QString& text, bool tab = false) const;

  TKind m_kind;
};
